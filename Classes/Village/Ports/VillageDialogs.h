// The village's dialogs and prompts: a localised format filled with its arguments (cut to the
// dialog buffer) and shown through the installed UI port. Game::Village's show* functions and the
// concern files both come here, so a concern shows a prompt without the whole village.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "DataManager/LabelFormat.h"
#include "Village/Ports/VillageUIPort.h"

namespace Game::dialogs {

inline constexpr size_t kDialogBuffer = 2048;

// The gem-payment box is open: set when it is shown, cleared by the window when it closes.
inline bool gemDialogShowed = false;

inline void messageDlgText(engine::RefCounted* target, DialogCallback callback, void* data,
                           const std::string& text) {
    villageUI().showMessageDlg(target, callback, data, text);
}
inline void dialogText(const std::string& text) { villageUI().showDialog(text); }
inline void warnningText(const std::string& text) { villageUI().showWarnning(text); }
inline void promptText(const std::string& text) { villageUI().showPrompt(text); }
inline void promptActionText(const std::string& text) { villageUI().showPromptAction(text); }
inline void needGemDialogText(engine::RefCounted* target, DialogCallback callback, void* data, uint32_t gems,
                              const std::string& title, const std::string& text) {
    villageUI().showNeedGemDialog(target, callback, data, gems, title, text);
    gemDialogShowed = true;
}

template <class... A>
void showMessageDlg(engine::RefCounted* target, DialogCallback callback, void* data, const char* format,
                    const A&... args) {
    messageDlgText(target, callback, data, formatTextCut(kDialogBuffer, format, args...));
}
template <class... A>
void showNeedGemDialog(engine::RefCounted* target, DialogCallback callback, void* data, uint32_t gems,
                       const char* title, const char* format, const A&... args) {
    needGemDialogText(target, callback, data, gems, title ? title : "",
                      formatTextCut(kDialogBuffer, format, args...));
}
template <class... A>
void showDialog(const char* format, const A&... args) {
    dialogText(formatTextCut(kDialogBuffer, format, args...));
}
template <class... A>
void showWarnning(const char* format, const A&... args) {
    warnningText(formatTextCut(kDialogBuffer, format, args...));
}
template <class... A>
void showPrompt(const char* format, const A&... args) {
    promptText(formatTextCut(kDialogBuffer, format, args...));
}
template <class... A>
void showPromptAction(const char* format, const A&... args) {
    promptActionText(formatTextCut(kDialogBuffer, format, args...));
}

}  // namespace Game::dialogs
