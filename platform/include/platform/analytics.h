// The game-analytics SDK on this build: its operations, sent to a sink. The SDK itself is not
// here; the default sink records the latest calls so tests (and a future real back end) see
// exactly what the game reports.
#pragma once

#include <jni.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::analytics {

// The SDK's string map (ordered by key bytes).
using EventParamMap = std::map<std::string, std::string>;

enum class Kind {
    SetAccount,
    SetLevel,
    Event,
    ItemPurchase,
    ChargeRequest,
    ChargeSuccess,
    Reward,
    MissionBegin,
    MissionCompleted,
    SetJavaVm,
};

// One SDK call. texts and numbers hold the arguments in the SDK's order:
//   SetAccount {id}; SetLevel {account id} {level}; Event {name} + params (absent for null);
//   ItemPurchase {item} {count, price}; ChargeRequest {order, product, currency, channel}
//   {money, gems}; ChargeSuccess {order}; Reward {reason} {gems}; MissionBegin/Completed {name};
//   SetJavaVm {} {vm != null}.
struct Record {
    Kind kind;
    std::vector<std::string> texts;
    std::vector<double> numbers;
    std::optional<EventParamMap> params;

    // One readable line, e.g. `onEvent 战斗 {星=3, 神殿等级=0}` or `onPurchase 宝石买工人 1 250`.
    std::string describe() const;
};

class Sink {
public:
    virtual ~Sink() = default;
    virtual void record(const Record& call) = 0;
};

// Keeps the latest records only (at most kMaxRecords; the oldest go first in a long run), so a
// process that runs for days does not grow with its analytics.
class RecordingSink final : public Sink {
public:
    static constexpr size_t kMaxRecords = 10000;

    void record(const Record& call) override;
    const std::vector<Record>& records() const { return records_; }
    // Records let go to keep the bound since the last clear().
    size_t dropped() const { return dropped_; }
    // The Event records of that name, in order.
    std::vector<Record> events(const std::string& name) const;
    const Record* last() const { return records_.empty() ? nullptr : &records_.back(); }
    std::vector<std::string> described() const;
    void clear() {
        records_.clear();
        dropped_ = 0;
    }

private:
    std::vector<Record> records_;
    size_t dropped_ = 0;
};

// The recorder that is the default sink.
RecordingSink& recorder();
// Installs a sink (not owned); null restores the recorder.
void setSink(Sink* sink);
Sink& sink();

// ---- The SDK's operations -------------------------------------------------------------------

class TDCCAccount {
public:
    // The account of that id (kept for the process, one object per id).
    static TDCCAccount* setAccount(const char* accountId);
    void setLevel(int level);
    const std::string& accountId() const { return id_; }

    explicit TDCCAccount(std::string id) : id_(std::move(id)) {}

private:
    std::string id_;
};

struct TDCCTalkingDataGA {
    static void onEvent(const char* eventId, const EventParamMap* params);
};

struct TDCCItem {
    static void onPurchase(const char* item, int count, double price);
};

struct TDCCVirtualCurrency {
    static void onChargeRequest(const char* orderId, const char* product, double money, const char* currency,
                                double gems, const char* channel);
    static void onChargeSuccess(const char* orderId);
    static void onReward(double gems, const char* reason);
};

struct TDCCMission {
    static void onBegin(const char* mission);
    static void onCompleted(const char* mission);
};

struct TDGAJniHelper {
    static void setJavaVM(JavaVM* vm);
    static JavaVM* javaVM();
};

}  // namespace platform::analytics
