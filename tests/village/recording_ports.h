// Recorders installed in the model's ports for the length of a test: what the village sends,
// shows and plays is kept in order for the test to compare.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Village/Ports/RequestSink.h"
#include "Village/Ports/VillagePlatformPort.h"
#include "Village/Ports/VillageUIPort.h"

namespace villagetest {

using Bytes = std::vector<uint8_t>;

// Installs itself on construction and sets the port to null on destruction. It does not put an
// earlier sink back, so two of these must not overlap.
class RecordingRequestSink final : public Game::RequestSink {
public:
    RecordingRequestSink() { Game::setRequestSink(this); }
    ~RecordingRequestSink() override { Game::setRequestSink(nullptr); }
    // The bytes are copied out at once, so the sender's record may go out of scope right after the
    // call.
    void sendRequest(const void* record, size_t size) override {
        const auto* p = static_cast<const uint8_t*>(record);
        sent.emplace_back(p, p + size);
    }
    // One entry for each request, oldest first, so a test can tell by the index that nothing was
    // sent in between.
    std::vector<Bytes> sent;
};

// One shown text: its kind ("dlg", "dialog", "warning", "prompt", "action") and the text.
struct Shown {
    std::string kind;
    std::string text;
    // Lets whole lists of shown texts be compared in one expectation.
    bool operator==(const Shown&) const = default;
};

// Dialogs are recorded but never answered: the callback is kept, and a test that wants to press
// the button has to call it itself.
class RecordingVillageUI final : public Game::VillageUIPort {
public:
    RecordingVillageUI() { Game::setVillageUI(this); }
    ~RecordingVillageUI() override { Game::setVillageUI(nullptr); }
    void showMessageDlg(engine::RefCounted* t, Game::DialogCallback cb, void* d,
                        const std::string& text) override {
        shown.push_back({"dlg", text});
        // The latest dialog overwrites these three, whichever of the two dialog calls it came
        // from. The target is a bare pointer and no reference is taken, so it is valid only as
        // long as its owner keeps it.
        target = t;
        callback = cb;
        data = d;
    }
    void showDialog(const std::string& text) override { shown.push_back({"dialog", text}); }
    void showWarnning(const std::string& text) override { shown.push_back({"warning", text}); }
    void showPrompt(const std::string& text) override { shown.push_back({"prompt", text}); }
    void showPromptAction(const std::string& text) override { shown.push_back({"action", text}); }
    void showNeedGemDialog(engine::RefCounted* t, Game::DialogCallback cb, void* d, uint32_t gems,
                           const std::string& title, const std::string& text) override {
        // The title and the number of gems go into the kind: title "T" with 5 gems is recorded as
        // "gem T 5".
        shown.push_back({"gem " + title + " " + std::to_string(gems), text});
        target = t;
        callback = cb;
        data = d;
    }

    void showFightCollect(const std::vector<Game::FightSummaryRow>& rows) override {
        // The list of texts holds just the number of rows. The rows themselves are copied to
        // fights, where the next call replaces them.
        shown.push_back({"fights", std::to_string(rows.size())});
        fights = rows;
    }

    std::vector<Shown> shown;
    std::vector<Game::FightSummaryRow> fights;
    engine::RefCounted* target = nullptr;
    // Null until a dialog has been shown, so a test should check it before calling.
    Game::DialogCallback callback = nullptr;
    void* data = nullptr;
};

}  // namespace villagetest
