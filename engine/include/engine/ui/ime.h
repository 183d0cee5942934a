// The system keyboard as the engine sees it: one attached input at a time receives the
// inserted text and the delete-backward key.
#pragma once

#include <cstddef>
#include <string>

namespace engine::ui {

class ImeClient {
public:
    ImeClient() = default;
    ImeClient(const ImeClient&) = delete;
    ImeClient& operator=(const ImeClient&) = delete;
    virtual ~ImeClient();

    virtual bool canAttachWithIme() { return true; }
    virtual void didAttachWithIme() {}
    virtual bool canDetachWithIme() { return true; }
    virtual void didDetachWithIme() {}
    virtual void insertText(const char* text, size_t length) = 0;
    virtual void deleteBackward() = 0;
    virtual std::string contentText() const { return {}; }
};

class ImeDispatcher {
public:
    // Detaches the current client first; false when either side refuses.
    bool attach(ImeClient* client);
    bool detach(ImeClient* client);
    ImeClient* attached() const { return attached_; }
    bool isKeyboardOpen() const { return attached_ != nullptr; }

    // Keyboard events (from a platform backend or the test keyboard); nothing without a client.
    void insertText(const char* text, size_t length);
    void insertText(const std::string& text) { insertText(text.data(), text.size()); }
    void deleteBackward();
    // The system closed the keyboard.
    void closeKeyboard();

    // Called by a client's destructor.
    void forget(ImeClient* client);

private:
    ImeClient* attached_ = nullptr;
};

ImeDispatcher& ime();

}  // namespace engine::ui
