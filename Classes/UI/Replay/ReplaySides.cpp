/*
 * Writes one replay side's player name, badge and clan name into labels and sprites the caller
 * owns, passing the texts through one outline helper.
 */
#include "UI/Replay/ReplaySides.h"

#include <cstring>

#include "DataManager/Localization.h"
#include "UI/Clan/ClanLogo.h"
#include "Village/Village.h"
#include "Widgets/StrokeLabel.h"
#include "engine/label.h"
#include "engine/sprite.h"

namespace Game {

std::string playerNameOf(const Village& village) {
    const char* name = village.getName();
    // The copy stops at the first zero or at the field's size, whichever comes first.
    return std::string(name, strnlen(name, sizeof(protocol::user_record_entry::name)));
}

void setPictureOutlinedText(engine::TextLabel* label, const std::string& text) {
    if (!label) return;
    label->setString(text);
    label->setFontName("main.ttf");
    // The outline is a separate child of the label, so it is renewed after the text and font are
    // set.
    StrokeLabel::addStrokeLabel(label);
}

void setPictureOutlinedCaption(engine::TextLabel* label, const char* key) {
    setPictureOutlinedText(label, uiLabelFind(key));
}

void showReplaySide(const Village* village, engine::TextLabel* name, engine::Sprite* badge,
                    engine::TextLabel* clanName) {
    if (!village) return;
    setPictureOutlinedText(name, playerNameOf(*village));
    const std::string clan = village->getClanName();
    if (clan.empty()) {
        if (badge) badge->setVisible(false);
        if (clanName) {
            clanName->setString("");
            // Clearing the string leaves the outline child in place, and the previous clan's name
            // would still show through it.
            if (clanName->childByTag(StrokeLabel::kLabelTag))
                clanName->removeChildByTag(StrokeLabel::kLabelTag, true);
        }
        return;
    }
    if (badge) {
        badge->setDisplayFrameWithName(getLogoFile(village->getClanSymbol()));
        badge->setScale(0.5f);
        // An earlier call for a side without a clan may have hidden the badge.
        badge->setVisible(true);
    }
    setPictureOutlinedText(clanName, clan);
}

}  // namespace Game
