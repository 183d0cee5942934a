/*
 * Keeps track of the one client that receives typed text and forwards input to it. Changing
 * clients goes through attach() and detach(), where a client can refuse.
 */
#include "engine/ui/ime.h"

#include "engine/services.h"

namespace engine::ui {

namespace {
ImeDispatcher* g_ime = nullptr;
}

ImeDispatcher& ime() {
    if (!g_ime) {
        g_ime = new ImeDispatcher();  // never destroyed: client destructors may run at exit
        addServiceReset([] { g_ime->forget(g_ime->attached()); });
    }
    return *g_ime;
}

ImeClient::~ImeClient() {
    // Reads g_ime directly, so destroying a client never creates the dispatcher.
    if (g_ime) g_ime->forget(this);
}

bool ImeDispatcher::attach(ImeClient* client) {
    if (!client) return false;
    if (attached_ == client) return true;
    if (!client->canAttachWithIme()) return false;
    // The new client has already agreed; if the old one refuses to leave, it stays attached.
    if (attached_ && !detach(attached_)) return false;
    attached_ = client;
    client->didAttachWithIme();
    return true;
}

bool ImeDispatcher::detach(ImeClient* client) {
    if (!client || attached_ != client) return false;
    if (!client->canDetachWithIme()) return false;
    attached_ = nullptr;
    client->didDetachWithIme();
    return true;
}

void ImeDispatcher::insertText(const char* text, size_t length) {
    if (attached_ && text) attached_->insertText(text, length);
}

void ImeDispatcher::deleteBackward() {
    if (attached_) attached_->deleteBackward();
}

void ImeDispatcher::closeKeyboard() {
    if (attached_) detach(attached_);
}

// Drops the pointer without asking or notifying the client, which may be half destroyed.
void ImeDispatcher::forget(ImeClient* client) {
    if (attached_ == client) attached_ = nullptr;
}

}  // namespace engine::ui
