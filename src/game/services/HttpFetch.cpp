#include "game/services/HttpFetch.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace fw {
namespace {

// Requests in flight. Their threads are joined, never detached, so none outlives
// the main queue it posts to; a finished one is joined when the next starts.
class Workers {
public:
    ~Workers() {
        std::lock_guard lock(mutex_);
        for (auto& w : workers_) w.thread.join();
    }

    template <class F> void Start(F&& work) {
        std::lock_guard lock(mutex_);
        std::erase_if(workers_, [](Worker& w) {
            if (!w.done->load()) return false;
            w.thread.join();
            return true;
        });
        auto done = std::make_shared<std::atomic<bool>>(false);
        workers_.push_back({std::thread([done, work = std::forward<F>(work)]() mutable {
                                work();
                                done->store(true);
                            }),
                            done});
    }

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::mutex mutex_;
    std::vector<Worker> workers_;
};

Workers& Pool() {
    static Workers workers;
    return workers;
}

struct Answer {
    std::string body;
    std::string error;
};

Answer Fetch(const std::string& host, const std::string& path, double timeoutSeconds, std::size_t maxBytes) {
    httplib::Client client(host);
    if (!client.is_valid()) return {"", "not a host: " + host};
    const auto timeout = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::duration<double>(timeoutSeconds));
    client.set_connection_timeout(timeout);
    client.set_read_timeout(timeout);
    client.set_write_timeout(timeout);
    // The read timeout bounds each wait; the deadline bounds a server that trickles.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    Answer answer;
    bool tooLong = false, late = false;
    auto result = client.Get(path, [&](const char* data, size_t length) {
        tooLong = answer.body.size() + length > maxBytes;
        late = std::chrono::steady_clock::now() > deadline;
        if (tooLong || late) return false;
        answer.body.append(data, length);
        return true;
    });
    if (tooLong)
        answer.error = "answer longer than " + std::to_string(maxBytes) + " bytes";
    else if (late)
        answer.error = "answer not complete in time";
    else if (!result)
        answer.error = httplib::to_string(result.error());
    else if (result->status != 200)
        answer.error = "status " + std::to_string(result->status);
    if (!answer.error.empty()) answer.body.clear();
    return answer;
}

} // namespace

Task<std::string> HttpGet(const std::string& host, const std::string& path, double timeoutSeconds,
                          std::size_t maxBytes) {
    TaskCompletionSource<std::string> source;
    Pool().Start([source, host, path, timeoutSeconds, maxBytes]() mutable {
        Answer answer = Fetch(host, path, timeoutSeconds, maxBytes);
        MainQueue::Post([source, answer = std::move(answer)]() mutable {
            if (answer.error.empty())
                source.SetResult(std::move(answer.body));
            else
                source.SetError(answer.error);
        });
    });
    return source.GetTask();
}

} // namespace fw
