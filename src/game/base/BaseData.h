#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

// The stored layout of one theme's base: which rooms are built, what each side
// shows and what each upgrade spot holds. Written compactly with the fields in
// this order; saves on players' phones use that text.
struct DoorUpdateData {
    int goldToUpdateTotal = 0;
    int goldToUpdateCurrent = 0;

    DoorUpdateData() = default;
    DoorUpdateData(int total, int current) : goldToUpdateTotal(total), goldToUpdateCurrent(current) {}
};

struct ListDoorUpdate {
    std::vector<DoorUpdateData> listDoorUpdate;
};

struct BaseData {
    bool isActive = false;
    int top = 0;
    int bot = 0;
    int left = 0;
    int right = 0;
    ListDoorUpdate listDoorUpdate;

    BaseData() = default;
    BaseData(bool active, int topIndex, int botIndex, int leftIndex, int rightIndex, ListDoorUpdate spots)
        : isActive(active), top(topIndex), bot(botIndex), left(leftIndex), right(rightIndex),
          listDoorUpdate(std::move(spots)) {}
};

struct BaseDataList {
    std::vector<BaseData> baseDataList;
};

std::string ToJson(const BaseDataList& layout);
// Text in, layout or error out; no state is read or written, so any text may be
// handed to it. Nothing, with the reason in `error`, for a text that is not a
// layout: bad JSON, a value of the wrong type, a number past the int range, a
// side index outside 0 to 3 or a spot price below 1. A deposit outside 0 to its
// price is clamped into it and each such repair is described in `repairs`. An
// absent key keeps the field's default. Whether the layout fits a base's rooms
// is the caller's question.
std::optional<BaseDataList> ParseBaseDataList(std::string_view text, std::string* error = nullptr,
                                              std::vector<std::string>* repairs = nullptr);

} // namespace fw
