// The readers of the account, bag, equipment and hero replies: every record
// reader on the parsed payload and on each value inside it, and the hero
// stats over each hero read.

#include <cstddef>
#include <cstdint>
#include <string>

#include "src/Json.h"
#include "src/Model/Account.h"
#include "src/Model/Gear.h"
#include "src/Model/Partner.h"

namespace {

using game::json;

void readAll(const json& v) {
    (void)game::UidKey::from(v).key();
    (void)game::GearRecord::from(v);
    (void)game::TimedItemRecord::from(v);
    (void)game::RewardEntry::from(v);
    (void)game::BagReply::from(v);
    (void)game::EquipInfoRecord::from(v);
    for (const auto& hero : game::partnerListFrom(v)) (void)game::partnerStats(hero, 80);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    json v;
    try {
        v = game::parseBounded(text);
    } catch (const std::exception&) {
        return 0;
    }
    readAll(v);
    if (v.is_structured())
        for (const auto& e : v) readAll(e);
    return 0;
}
