/*
 * Builds the loading screen and then runs the start-up as a numbered sequence driven by the frame
 * update. Unless the layer is paused or done, each update passes the current step to runStep();
 * true moves the counter on, false repeats the step on the next frame, which is how the login and
 * shard replies are polled without blocking. The step number is also the percentage on the bar. A
 * failed step raises the pause flag and shows a dialog, and the sequence rests until the flag is
 * cleared from outside.
 */
#include "AppDelegate/UILoadingLayer.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "AppDelegate/AppDelegate.h"
#include "AppDelegate/GameManager.h"
#include "AppDelegate/JFunction.h"
#include "AppDelegate/LoadingTables.h"
#include "Asprite/AspriteManager.h"
#include "Base/Random.h"
#include "Base/TimeUtil.h"
#include "DataManager/ContentUpdate.h"
#include "DataManager/LabelFormat.h"
#include "DataManager/Localization.h"
#include "DataManager/XMLParser.h"
#include "GameManager/GameResourceManager.h"
#include "Misc/Singleton.h"
#include "NetManager/NetManager.h"
#include "NetManager/NetUtil.h"
#include "SceneManager/MainScene.h"
#include "Session/MessageParser.h"
#include "UI/MessageBox/DialogServices.h"
#include "UI/ServerNotice/ServerNoticeLayer.h"
#include "Village/Village.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/progress_node.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"
#include "engine/ui/control.h"
#include "engine/ui/nine_slice.h"

namespace Game {

namespace {

engine::Director& director() { return engine::Director::instance(); }
NetManager* net() { return Misc::Singleton<NetManager>::Instance(); }
GameManager* game() { return GameManager::getInstance(); }

// The sprite sheets of steps 10 to 19, in order (two at steps 18 and 19).
const char* const kSheets[][2] = {
    {"UI/RGB5A1.plist", nullptr},
    {"UI/UI.plist", nullptr},
    {"UI/BattleUI.plist", nullptr},
    {"UI/GroundNode.plist", nullptr},
    {"UI/ShopUI.plist", nullptr},
    {"UI/Clan.plist", nullptr},
    {"UI/UserInfo.plist", nullptr},
    {"UI/Log.plist", nullptr},
    {"EffectPicture/EffectPicture.plist", "UI/build_mode.plist"},
    {"UI/animation.plist", "UI/ClanUI.plist"},
};

// The content record as the network manager sends it (0x0BA0).
std::optional<std::vector<ContentFile>> contentRows() {
    // A missing table gives nullopt, while a table that starts with its end row gives an empty
    // vector, so the receiver can tell the two apart.
    content_record* rows = get_content_record();
    if (!rows) return std::nullopt;
    std::vector<ContentFile> out;
    // The table carries no count: the row with a null name ends it and is not copied.
    for (content_record* r = rows; r->name; ++r) {
        ContentFile f;
        f.fileid = r->fileid;
        f.name = r->name;
        // Copies as many raw bytes as the array in ContentFile holds, so the record's digest must
        // be at least that long.
        std::memcpy(f.digest.data(), r->digest, f.digest.size());
        out.push_back(std::move(f));
    }
    return out;
}

// Shared by all layers, so a replaced probe stays in force for layers made later, until null
// restores the real one.
int (*s_byteOrderProbe)() = getHostByteOrder;

// Kept outside the layer because it is read after init() has failed, when there is no layer to
// ask.
std::string s_missing;

}  // namespace

const std::string& UILoadingLayer::missingFile() { return s_missing; }

void UILoadingLayer::setByteOrderProbe(int (*probe)()) {
    s_byteOrderProbe = probe ? probe : getHostByteOrder;
}

// The deadline timer of step 37 captures this, so it must be unscheduled before the object goes.
UILoadingLayer::~UILoadingLayer() { director().scheduler().unscheduleAll(this); }

// Builds the screen from the bottom up and gives up at the first picture or font that cannot be
// loaded. The order matters: the trough is placed from the tip panel, the bar from the trough and
// the percentage label from the bar.
bool UILoadingLayer::init() {
    if (!engine::Layer::init()) return false;
    MessageParser::install();
    scheduleUpdate();
    director().surface().setDesignResolution(AppDelegate::kDesignWidth, AppDelegate::kDesignHeight,
                                             engine::ResolutionPolicy::NoBorder);
    lastTipTime_ = nowtime();
    // Cleared on each attempt, so a name found here afterwards belongs to the latest one.
    s_missing.clear();
    // Tips are decoration: without them the loading goes on and shows none.
    if (!initTipsTable("assets", "tips.xml"))
        engine::log("loading tips not read from assets/tips.xml, none shown\n");
    // What the screen cannot do without: logged and kept for the host, the layer is not made.
    auto missing = [](const char* what) {
        engine::log("loading screen: cannot read %s\n", what);
        s_missing = what;
        return false;
    };

    const engine::Size vis = director().visibleSize();
    const engine::Vec2 origin = director().visibleOrigin();
    engine::log("visibleSize:%f,%f\n", vis.width, vis.height);

    // The default applies to textures made after it. RGB565 has no alpha, so it is in force for
    // the background alone; the switch to RGBA4444 comes before the null check, so a failed load
    // does not leave the wrong default behind.
    engine::Texture2D::setDefaultPixelFormat(engine::PixelFormat::RGB565);
    background_ = engine::Sprite::create(engine::files().fullPathForFilename("loading.png"));
    engine::Texture2D::setDefaultPixelFormat(engine::PixelFormat::RGBA4444);
    if (!background_) return missing("loading.png");
    background_->setPosition(origin.x + vis.width / 2, origin.y + vis.height / 2);
    addChild(background_, 0);

    tipBack_ = engine::Sprite::create("tips_back.png");
    if (!tipBack_) return missing("tips_back.png");
    tipBack_->setPosition(origin.x + vis.width / 2, origin.y + vis.height / 11);
    tipBack_->setScale(1.2f);
    addChild(tipBack_, 1);

    progressBack_ = engine::Sprite::create("progress_back.png");
    if (!progressBack_) return missing("progress_back.png");
    // Stacks the trough on the tip panel: with the panel centred at y 60 and 50 high, and a trough
    // 30 high, y is 60 + 25 + 15 = 100.
    progressBack_->setPosition(origin.x + vis.width / 2, tipBack_->position().y +
                                                             tipBack_->contentSize().height / 2 +
                                                             progressBack_->contentSize().height / 2);
    addChild(progressBack_, 0);

    tipLabel_ = engine::TextLabel::create("", "main.ttf", 20);
    if (!tipLabel_) return missing("main.ttf");
    tipLabel_->setPosition(tipBack_->position());
    addChild(tipLabel_, 2);
    showTips();

    engine::Sprite* fore = engine::Sprite::create("progress_fore.png");
    progressBar_ = fore ? engine::ProgressNode::create(fore) : nullptr;
    if (!progressBar_) return missing("progress_fore.png");
    progressBar_->setType(engine::ProgressNode::Type::Bar);
    // Midpoint x 0 with change rate (1, 0) makes the bar grow from its left edge along x, at full
    // height throughout.
    progressBar_->setMidpoint(engine::Vec2(0, 0));
    progressBar_->setBarChangeRate(engine::Vec2(1, 0));
    progressBar_->setPosition(progressBack_->position());
    addChild(progressBar_, 1);

    percentLabel_ = engine::TextLabel::create("", "main.ttf", 20);
    if (!percentLabel_) return missing("main.ttf");
    const engine::Size barSize = progressBar_->contentSize();
    // The label is a child of the bar, so the position is in the bar's own coordinates and half
    // its size is the centre.
    percentLabel_->setPosition(barSize.width / 2, barSize.height / 2);
    progressBar_->addChild(percentLabel_, 2);
    showPercentage(static_cast<int>(step_));

    // Hidden for the first half second, then shown with a newly drawn tip. update() does not test
    // visibility, so the steps do not depend on this.
    setVisible(false);
    runAction(engine::Sequence::create({engine::DelayTime::create(0.5f), engine::Show::create(),
                                        engine::CallFunc::create([this] { showTips(); })}));
    return true;
}

// Appends to tips_ without clearing it, so a second call would add the same tips again. An entry
// without a name becomes an empty tip, and a readable file with no entries still counts as
// success.
bool UILoadingLayer::initTipsTable(const char* dir, const char* file) {
    std::string path = std::string(dir ? dir : "") + "/" + (file ? file : "");
    XMLParser parser;
    if (!parser.open(path.c_str())) return false;
    XMLParser::Node* root = parser.rootNode();
    if (!root) return false;
    for (XMLParser::Node* n = parser.childNode(root, "tips"); n; n = parser.nextNode(n, "tips")) {
        const char* text = parser.nodeValueString(n, "name");
        tips_.emplace_back(text ? text : "");
    }
    return true;
}

// The empty test protects the lines below: with no tips the upper bound would be -1, and clamp
// with its low bound above its high one is undefined. With five tips the index runs from 0 to 4.
void UILoadingLayer::showTips() {
    if (!tipLabel_ || tips_.empty()) return;
    int i = randomBetween(0, static_cast<int>(tips_.size()) - 1);
    i = std::clamp(i, 0, static_cast<int>(tips_.size()) - 1);
    tipLabel_->setString(tips_[static_cast<size_t>(i)]);
}

void UILoadingLayer::showPercentage(int n) {
    if (!progressBar_) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d%%", n);
    // A waiting step calls this on each frame with the same number. Comparing the text first keeps
    // the label from being set again and the log line from repeating.
    if (percentLabel_ && percentLabel_->string() != text) {
        percentLabel_->setString(text);
        // Every tenth percent in the log, so a headless run shows how far the loading is.
        if (n % 10 == 0) engine::log("loading:%s\n", text);
    }
    progressBar_->setPercentage(static_cast<float>(n));
}

// Needs the version table read before it, as step 1 does. A version longer than 31 characters is
// cut, and with the 7 characters of the prefix it still fits in the second buffer.
void UILoadingLayer::showCurrentVersion() {
    char version[32];
    std::snprintf(version, sizeof version, "%s", net()->getLocalVersion());
    char text[64];
    std::snprintf(text, sizeof text, "Build: %s", version);
    auto* label = engine::TextLabel::create(text, "main.ttf", 12);
    if (!label) return;
    const engine::Size vis = director().visibleSize();
    const engine::Vec2 origin = director().visibleOrigin();
    const engine::Size size = label->contentSize();
    label->setPosition(origin.x + vis.width - size.width, size.height);
    addChild(label, 9);
}

void UILoadingLayer::showInsideFlag() {
    const protocol::network_address* server = net()->getLoginServer();
    // The address is stored in network byte order, so it is turned to host order before the range
    // test. Without a login server no flag is drawn.
    if (!server || !isInsideAddress(ntohl(server->ip))) return;
    auto* label = engine::TextLabel::create("内网", "main.ttf", 32);
    if (!label) return;
    label->setColor(engine::Color3B{255, 0, 0});
    const engine::Size vis = director().visibleSize();
    const engine::Vec2 origin = director().visibleOrigin();
    const engine::Size size = label->contentSize();
    label->setPosition(origin.x + vis.width - size.width, vis.height - size.height / 2);
    addChild(label, 9);
}

// A missing caption or frame is only logged: step 38 asks Java for the login by itself, so the
// sequence can go on without the button.
void UILoadingLayer::showLoginButton() {
    auto* caption = engine::TextLabel::create(uiLabelFind("LOGIN"), "main.ttf", 30);
    auto* back = engine::ui::NineSlice::createWithFrameName("button_chat_agree.png");
    if (!caption || !back) {
        engine::log("login button not built\n");
        return;
    }
    dialogAddStroke(caption);
    auto* button = engine::ui::Button::create(caption, back);
    if (!button) return;
    button->setTag(kLoginButtonTag);
    button->setPreferredSize(engine::Size(124, 47));
    button->addTarget(
        this, [this](engine::RefCounted* s, engine::ui::ControlEvent e) { AndroidLogin(s, e); },
        engine::ui::ControlEvent::TouchUpInside);
    const engine::Vec2 at = progressBack_ ? progressBack_->position() : engine::Vec2();
    // The button's centre sits one and a half button heights above the bar's: a height of 47 gives
    // 70.5.
    button->setPosition(at.x, at.y + 1.5f * button->contentSize().height);
    addChild(button);
}

// Neither argument is used; a tap repeats the Java call that step 38 has already made once.
void UILoadingLayer::AndroidLogin(engine::RefCounted*, engine::ui::ControlEvent) {
    JFunction::getJFunc("userLogin", "()V");
}

// Takes a label key, while fatalText() takes finished text. Neither raises the pause flag, so the
// caller must do it or the steps would run on behind the dialog.
void UILoadingLayer::fatal(const char* key) { fatalText(uiLabelFindOrUnreadable(key)); }

void UILoadingLayer::fatalText(const std::string& text) {
    Village::showMessageDlgText(game()->getMainScene(), &MainScene::onApplicationTerminateCallback, nullptr,
                                text);
}

// The timer is not cancelled when the reply comes. setPaused() clears contentWait_ instead, and a
// timer that fires later finds it false and does nothing.
void UILoadingLayer::contentDeadline() {
    if (!contentWait_) return;
    contentWait_ = false;
    engine::log("content update timeout\n");
    fatal("WARNNING_UNREACHABLE_SERVER");
}

void UILoadingLayer::update(float dt) {
    engine::Layer::update(dt);
    // While the application is paused neither the tips nor the steps advance.
    if (AppDelegate::getApplicationPause()) return;
    const uint32_t now = nowtime();
    // With the last tip at 100 nothing changes at 108, and 109 brings a new one. If the clock is
    // set back, the unsigned difference wraps to a large number, so a tip appears and the count
    // restarts from the new time. Standing above the pause test, this keeps tips changing while a
    // reply is awaited.
    if (now - lastTipTime_ > 8) {
        showTips();
        lastTipTime_ = now;
    }
    if (done_ || paused_) return;
    showPercentage(static_cast<int>(std::min<uint32_t>(step_, 100)));
    // A step that pauses usually still returns true, so the counter moves and the step is not
    // retried on resume: step 37 leaves the counter at 38, and clearing the flag goes on with the
    // channel login.
    if (runStep(step_)) ++step_;
}

bool UILoadingLayer::runStep(uint32_t step) {
    NetManager* n = net();
    switch (step) {
        case 1:
            // The result is only stored here; step 31 acts on it. The table must be read before
            // the label that prints the local version.
            versionRead_ = n->initVersionTable("conf", "version.xml");
            showCurrentVersion();
            break;
        case 10:
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
        case 16:
        case 17:
        case 18:
        case 19:
            // The step picks the row: 13 - 10 = 3 is GroundNode. Rows 0 to 7 have null in the
            // second column, so loadImageResources() must accept null.
            GameResourceManager::getInstance()->loadImageResources(kSheets[step - 10][0]);
            GameResourceManager::getInstance()->loadImageResources(kSheets[step - 10][1]);
            break;
        case 20:
            // The resource manager shows the dialog that restarts the game.
            if (!GameResourceManager::getInstance()->loadTableResources()) paused_ = true;
            break;
        case 21:
            if (s_byteOrderProbe() != 1) {
                paused_ = true;
                fatal("WARNNING_BYTEORDER_NOT_MATCH");
            }
            break;
        case 22:
            n->destroyLoginTable();
            if (!n->init("conf")) {
                paused_ = true;
                // A named file means the configuration itself could not be used, and the dialog
                // shows its path under conf/. Null means that init() failed for another reason,
                // reported as a lookup error.
                if (const char* broken = n->getBrokenConfig())
                    fatalText(formatLabel("HINT_BROKEN_FILE", std::string("conf/") + broken));
                else
                    fatal("DOMAIN_LOOKUP_ERROR");
            }
            break;
        case 30: {
            // The first pass sends the login request; later passes skip this block and poll for
            // the reply.
            if (!loginWait_) {
                const char* id = GameManager::getUUID();
                std::string uuid = id ? id : "";
                loadServerStateConfig("conf", "server_state.xml");
                bool waited = false;
                if (!ServerNoticeLayer::checkServerState(uuid)) {
                    paused_ = true;
                    if (ServerNoticeLayer* notice = ServerNoticeLayer::create()) addChild(notice, 0xffff);
                    // Paused, the step is not run again: the login is waited for here.
                    waited = true;
                }
                // With the notice up the step gets no second pass, so the call that waits is used;
                // otherwise the request is only started.
                const bool started =
                    waited ? n->loginLoginServer(uuid.c_str()) : n->startLoginLoginServer(uuid.c_str());
                if (!started) {
                    paused_ = true;
                    fatal("WARNNING_UNREACHABLE_SERVER");
                } else if (!waited) {
                    // The frames go on while the reply is awaited: the step runs again each frame.
                    loginWait_ = true;
                    return false;
                }
                showInsideFlag();
                break;
            }
            const NetManager::LoginWait w = n->pollLoginReply();
            if (w == NetManager::LoginWait::Pending) return false;
            // Cleared for success and failure alike, so isAwaitingReply() stops reporting a login
            // wait.
            loginWait_ = false;
            if (w == NetManager::LoginWait::Failed) {
                paused_ = true;
                fatal("WARNNING_UNREACHABLE_SERVER");
            }
            showInsideFlag();
            break;
        }
        case 31:
            // Without a readable version file every server version would look newer.
            if (!versionRead_) {
                paused_ = true;
                fatalText(formatLabel("HINT_BROKEN_FILE", "conf/version.xml"));
            } else if (n->hasNewVersion()) {
                paused_ = true;
                Village::showMessageDlgText(game()->getMainScene(),
                                            &MainScene::onApplicationDownloadNewVersionCallback, nullptr,
                                            uiLabelFind("HINT_NEED_DOWNLOAD_NEW_VERSION"));
            }
            break;
        case 35: {
            // The frames go on while the shard answers the connect: the step runs again each frame.
            if (!shardWait_ && !n->startShardServer()) {
                paused_ = true;
                fatal("WARNNING_UNREACHABLE_SERVER");
                break;
            }
            const NetManager::LoginWait w = n->pollShardServer(0);
            shardWait_ = w == NetManager::LoginWait::Pending;
            if (shardWait_) return false;
            if (w == NetManager::LoginWait::Failed) {
                paused_ = true;
                fatal("WARNNING_UNREACHABLE_SERVER");
            }
            break;
        }
        case 36:
            generate_static_md5("CSV");
            break;
        case 37:
            paused_ = true;
            // The source is set before updateContent() runs, so contentRows is in place for the
            // file check.
            n->setContentRecordSource(contentRows);
            if (!n->updateContent()) {
                // The shard closed (or sent a broken frame) before the file check: no version
                // was compared, the server is what cannot be reached.
                engine::log("shard connection lost before the file check\n");
                fatal("WARNNING_UNREACHABLE_SERVER");
            } else {
                // A shard that stays silent, or whose connection was disabled, must not hold the
                // loading for ever: the reply gets the login reply's deadline.
                contentWait_ = true;
                // The deadline is in milliseconds and the scheduler takes seconds: 15000 becomes
                // 15.
                director().scheduler().scheduleOnce(
                    this, "contentDeadline", [this](float) { contentDeadline(); },
                    static_cast<float>(n->getLoginDeadlineMillis()) / 1000.0f);
            }
            break;
        case 38:
            // While a video plays the counter stays at 38, so neither the login button nor the
            // Java login comes up during it.
            if (game()->getisVideoPlayeing()) return false;
            // Without a login the pause begins here, yet the sprites below are still loaded in
            // this frame. Once the flag is cleared the sequence goes on at 39.
            if (!game()->getisLogin()) {
                paused_ = true;
                showLoginButton();
                JFunction::getJFunc("userLogin", "()V");
            }
            AspriteManager::getInstance()->loadAllAsprite();
            break;
        case 50:
            AspriteManager::getInstance()->loadAllAsprite();
            break;
        case 60:
            AspriteManager::getInstance()->loadAllAapriteImageToCache();
            break;
        // The numbers 83, 86 and 88 are absent from this list and fall to the default case.
        case 70:
        case 71:
        case 72:
        case 73:
        case 74:
        case 75:
        case 76:
        case 77:
        case 78:
        case 79:
        case 80:
        case 81:
        case 82:
        case 84:
        case 85:
        case 87:
        case 89:
        case 90:
        case 91:
        case 92:
        case 93:
        case 94:
            loadLoadingStepTables(step);
            break;
        case 98:
            game()->beginLogin();
            break;
        case 100:
            // Set before endLoading(), so isDone() is already true for whatever that call reaches.
            done_ = true;
            game()->endLoading();
            break;
        // Numbers without a case, such as 2 to 9, take one frame each and just move the bar.
        default:
            break;
    }
    return true;
}

}  // namespace Game
