#pragma once

#include <gtest/gtest.h>

#include <sys/fsuid.h>
#include <unistd.h>

#include <filesystem>

namespace fw {

// File permissions bind root only through a plain file-system identity, so a test of
// a read-only or unreadable save run as root gives the folder to nobody and acts as
// nobody until the end of the scope. Other users are bound by the permissions anyway.
class AsPlainUser {
public:
    explicit AsPlainUser(const std::filesystem::path& dir) {
        if (geteuid() != 0) return;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
            EXPECT_EQ(lchown(entry.path().c_str(), kNobody, kNobody), 0);
        EXPECT_EQ(lchown(dir.c_str(), kNobody, kNobody), 0);
        setfsgid(kNobody);
        setfsuid(kNobody);
        active_ = true;
    }
    ~AsPlainUser() {
        if (!active_) return;
        setfsuid(0);
        setfsgid(0);
    }
    AsPlainUser(const AsPlainUser&) = delete;
    AsPlainUser& operator=(const AsPlainUser&) = delete;

private:
    static constexpr uid_t kNobody = 65534;
    bool active_ = false;
};

} // namespace fw
