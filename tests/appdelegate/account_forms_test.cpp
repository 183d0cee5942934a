// The account forms and the code-entry dialogs on the home HUD, read from their shipped layouts,
// typed with the test keyboard and answered by touch: the checks before anything is sent, the
// requests byte for byte, and no password or code in the log of the whole test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataManager/Localization.h"
#include "UI/BuildMode/UIBindSwitchLayer.h"
#include "UI/BuildMode/UIRegisterLayer.h"
#include "UI/BuildMode/UISettingLayer.h"
#include "UI/UIInvitationCode.h"
#include "UI/UIValidateLayer.h"
#include "Widgets/CursorTextInput.h"
#include "engine/label.h"
#include "engine/test/tree.h"
#include "engine/ui/touch_dispatcher.h"
#include "hud_fixture.h"
#include "support/message_box.h"

namespace apptest {
namespace {

using Base::CursorTextField;
using Game::BindSwitch;
using Game::UIBindSwitchLayer;
using Game::UIRegisterLayer;
using villagetest::Bytes;

// One character of three UTF-8 bytes. A masked input is expected to show it once for each
// character typed, so "hunter2" becomes seven of them, 21 bytes.
const char* const kBullet = "\xE2\x80\xA2";

// A request frame: the length, the id, then the fields.
struct Frame {
    // Bytes 0 and 1 stay zero until done() writes the length; bytes 2 and 3 take the id, low byte
    // first, so 0x0127 is stored as 27 01.
    Bytes bytes{0, 0, 0, 0};
    explicit Frame(uint16_t id) {
        bytes[2] = static_cast<uint8_t>(id & 0xFF);
        bytes[3] = static_cast<uint8_t>(id >> 8);
    }
    // Appends exactly `field` bytes: a shorter text is padded with zeros and a longer one is cut.
    // A text that fills its field therefore has no zero after it. Returning the frame lets the
    // calls be chained in wire order.
    Frame& text(const std::string& s, size_t field) {
        for (size_t i = 0; i < field; ++i) bytes.push_back(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
        return *this;
    }
    // Shifting the bytes out puts the lowest first whatever the byte order of the machine running
    // the test.
    Frame& u32(uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    // The length counts the four header bytes too: a registration is 4 + 96 + 16 + 16 + 4 = 136,
    // so it begins 88 00. This has to be the last call, since a field added later would not be
    // counted.
    Bytes done() {
        bytes[0] = static_cast<uint8_t>(bytes.size() & 0xFF);
        bytes[1] = static_cast<uint8_t>(bytes.size() >> 8);
        return bytes;
    }
};

class AccountForms : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // A fatal failure in the base only returns from the base's SetUp, so without this check
        // the lines below would run on a game that did not start.
        if (HasFatalFailure()) return;
        // The services live outside the fixture. They are copied here for TearDown to put back,
        // because the lambda set next holds `this` and must not be left behind once the fixture is
        // destroyed.
        saved = Game::settingServices();
        Game::settingServices().relogin = [this] { ++relogins; };
    }
    void TearDown() override {
        // The keyboard is closed while `kept` still holds the input it may be typing into; only
        // then are the windows released and the base taken down.
        engine::test::Keyboard::close();
        kept.clear();
        Game::settingServices() = saved;
        HudTest::TearDown();
    }
    engine::Node* homeHud() { return hud()->getModeUI(0); }
    // Puts a window on the home HUD and runs one step before the test touches it. A null window is
    // a non-fatal failure and is handed back, so every caller asserts on the result before using
    // it. The pointer stays valid until TearDown, even after the form has removed itself.
    template <class W>
    W* add(W* window) {
        EXPECT_NE(window, nullptr);
        if (window) {
            kept.emplace_back(window);  // the test reads a form after it has gone
            homeHud()->addChild(window, 2);
        }
        host.step();
        return window;
    }
    // The step lets the effects of the touch happen before the caller checks them. A null node
    // ends only this helper, not the calling test.
    void tap(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        fingers.tapNode(node);
        host.step();
    }
    // The input touched (its keyboard opens) and the text typed in one piece.
    void type(CursorTextField* input, const std::string& text) {
        // Nothing here clears the input, so a second call adds to what the first one typed. The
        // bind test builds its 17-byte password that way.
        ASSERT_NE(input, nullptr);
        tap(input);
        ASSERT_TRUE(engine::test::Keyboard::isOpen());
        // With an empty text the input is only touched, which is how the case without a password
        // leaves its fields empty.
        if (!text.empty()) engine::test::Keyboard::type(text);
    }
    // The message of the box up (empty without one), the box then answered.
    std::string answerBox(const std::string& how = "confirm") {
        // The message is read before the box is answered, because the answer takes the box away.
        std::string text = testsupport::messageBoxText(scene());
        // Only the part before the first '|' is compared. Without a '|' find() returns npos and
        // substr() keeps the whole text.
        text = text.substr(0, text.find('|'));
        if (testsupport::messageBox(scene())) {
            testsupport::answerMessageBox(fingers, scene(), how);
            host.step();
        }
        return text;
    }
    static std::string label(const char* key) { return Game::uiLabelFind(key); }
    // Searches everything logged so far, so it belongs at the end of a test, after the typing and
    // the sending. Each secret should be a string that nothing else would log.
    void expectNoSecretLogged(const std::vector<std::string>& secrets) {
        for (const std::string& s : secrets)
            EXPECT_FALSE(host.log().contains(s)) << s << "\n" << host.log().joined();
    }

    Game::SettingServices saved;
    // Counts the calls of the relogin service. It starts at 0 in each test, since the framework
    // builds a new fixture for each.
    int relogins = 0;
    // Owning references. Several tests read parent() and the inputs of a form that has just taken
    // itself off the HUD, and these keep it alive for that.
    std::vector<engine::RefPtr<engine::Node>> kept;
};

TEST_F(AccountForms, TheRegisterFormIsBuiltAsItsLayoutAndMasksPasswords) {
    UIRegisterLayer* form = add(UIRegisterLayer::initUIRegisterLayer());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->titleLabel()->string(), Game::uiLabelFind("REGISTER"));
    EXPECT_EQ(form->titleLabel()->fontSize(), 26 + 5);
    // The dispatcher is asked through the handler base of the form, hence the cast. Three levels
    // are pinned: the form at -128, its buttons at -129 and its inputs at -140.
    EXPECT_EQ(engine::ui::touches().priorityOf(static_cast<engine::ui::TargetedTouchHandler*>(form)), -128);
    EXPECT_EQ(form->confirmButton()->touchPriority(), -129);
    EXPECT_EQ(form->backButton()->touchPriority(), -129);
    EXPECT_EQ(form->closeButton()->touchPriority(), -129);
    for (CursorTextField* input :
         {form->accountInput(), form->passwordInput(), form->confirmInput(), form->phoneInput()}) {
        ASSERT_NE(input, nullptr);
        EXPECT_EQ(engine::ui::touches().priorityOf(static_cast<engine::ui::TargetedTouchHandler*>(input)),
                  -140);
        EXPECT_EQ(input->color(), engine::Color3B::BLACK);
    }
    EXPECT_FALSE(form->accountInput()->isMasked());
    EXPECT_TRUE(form->passwordInput()->isMasked());
    EXPECT_TRUE(form->confirmInput()->isMasked());
    EXPECT_TRUE(form->phoneInput()->isDigitsOnly());
    // string() is what the input shows and inputText() what was typed. The placeholder is readable
    // even in a masked input; the bullets come only with typed text.
    EXPECT_EQ(form->passwordInput()->string(), Game::uiLabelFind("PLACEHOLDER_PASSWORD"));
    type(form->passwordInput(), "hunter2");
    EXPECT_EQ(form->passwordInput()->inputText(), "hunter2");
    std::string bullets;
    for (int i = 0; i < 7; ++i) bullets += kBullet;
    EXPECT_EQ(form->passwordInput()->string(), bullets);
    // A letter goes nowhere in the phone number.
    type(form->phoneInput(), "12");
    // The letter is a piece of its own, so the result does not depend on how a mixed piece would
    // be treated. The 3 after it shows that the input still accepts digits.
    engine::test::Keyboard::type("x");
    engine::test::Keyboard::type("3");
    EXPECT_EQ(form->phoneInput()->inputText(), "123");
    expectNoSecretLogged({"hunter2"});
}

// One filled-in form and its outcome. The title becomes part of the test's name, so it must be
// unique and made of plain letters and digits.
struct RegisterCase {
    const char* title;
    std::string account, password, again, phone;
    const char* refusal;  // null: sent
};

class RegisterChecks : public AccountForms, public ::testing::WithParamInterface<RegisterCase> {};

TEST_P(RegisterChecks, ConfirmChecksInOrderThenSends) {
    const RegisterCase& c = GetParam();
    UIRegisterLayer* form = add(UIRegisterLayer::initUIRegisterLayer());
    ASSERT_NE(form, nullptr);
    type(form->accountInput(), c.account);
    type(form->passwordInput(), c.password);
    type(form->confirmInput(), c.again);
    type(form->phoneInput(), c.phone);
    // Typing touches the four inputs first. Dropping the sounds so far means the one checked below
    // comes from the confirm button; it is expected for a refusal as well.
    clearSounds();
    tap(form->confirmButton());
    EXPECT_TRUE(played(static_cast<Game::AudioEffectIndex>(40)));
    if (c.refusal) {
        EXPECT_EQ(answerBox(), label(c.refusal));
        EXPECT_TRUE(sentRequests().empty());
        EXPECT_EQ(form->parent(), homeHud());
        EXPECT_EQ(form->passwordInput()->inputText(), c.password);  // the form keeps what was typed
    } else {
        // The password goes out once; its repetition is only compared on the form. The phone
        // number follows, then a zero of four bytes.
        const Bytes want =
            Frame(0x0017).text(c.account, 96).text(c.password, 16).text(c.phone, 16).u32(0).done();
        ASSERT_EQ(sentRequests().size(), 1u);
        EXPECT_EQ(sentRequests()[0], want);
        EXPECT_EQ(form->parent(), nullptr);
        // The form is off the HUD but still held by the fixture, so these lines show that both
        // passwords were really wiped from the inputs and did not just disappear with the form.
        EXPECT_EQ(form->passwordInput()->inputText(), "");
        EXPECT_EQ(form->confirmInput()->inputText(), "");
    }
    // An empty text is found in any log, so a case without a password has nothing to look for.
    if (!c.password.empty()) expectNoSecretLogged({c.password});
}

// The limits are tested from both sides: an account of 3 bytes is refused and one of 4 sent, 96
// sent and 97 refused; a password of 16 is sent and one of 17 refused. The first case also has an
// empty account, yet expects the password's message, which fixes that check as the earlier one.
// LongPassword repeats its password correctly, so only the length can be refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegisterChecks,
    ::testing::Values(
        RegisterCase{"EmptyPasswordFirst", "", "", "", "", "PASSPORT_PASSWORD_NOTNULL"},
        RegisterCase{"Differing", "abcd", "sesame11", "sesame12", "", "PASSPORT_INCONSISTENT_PASSWORD"},
        RegisterCase{"ThreeBytes", "abc", "sesame11", "sesame11", "", "PASSPORT_ACCOUNT_TOO_SHORT"},
        RegisterCase{"FourBytes", "abcd", "sesame11", "sesame11", "5550100", nullptr},
        RegisterCase{"FullFields", std::string(96, 'a'), "0123456789abcdef", "0123456789abcdef",
                     "0123456789012345", nullptr},
        RegisterCase{"LongAccount", std::string(97, 'a'), "sesame11", "sesame11", "", "INPUT_TOO_LONG"},
        RegisterCase{"LongPassword", "abcd", "0123456789abcdefg", "0123456789abcdefg", "", "INPUT_TOO_LONG"}),
    [](const ::testing::TestParamInfo<RegisterCase>& info) { return info.param.title; });

// One form is confirmed three times: without an account, with a password that is too long, and
// with no password. The first two leave it open with its text, and the third sends and removes it.
TEST_F(AccountForms, BindRefusesAnEmptyAccountAndSendsAnEmptyPassword) {
    UIBindSwitchLayer* form = add(UIBindSwitchLayer::initUIBindSwitchLayer(BindSwitch::Bind));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->titleLabel()->string(), Game::uiLabelFind("BIND"));
    EXPECT_TRUE(form->passwordInput()->isMasked());
    type(form->passwordInput(), "opensesame");
    tap(form->confirmButton());
    EXPECT_EQ(answerBox(), label("PASSPORT_ACCOUNT_NOTNULL"));
    EXPECT_TRUE(sentRequests().empty());
    ASSERT_EQ(form->parent(), homeHud());

    // A 17-byte password is refused whole rather than cut.
    type(form->accountInput(), "chief");
    type(form->passwordInput(), "1234567");  // 17 bytes with the 10 typed before
    tap(form->confirmButton());
    EXPECT_EQ(answerBox(), label("INPUT_TOO_LONG"));
    EXPECT_TRUE(sentRequests().empty());

    // Typing can only add to the 17 bytes, so the input is wiped to reach the empty password. It
    // travels as 16 zero bytes.
    form->passwordInput()->wipeText();
    tap(form->confirmButton());
    ASSERT_EQ(sentRequests().size(), 1u);
    EXPECT_EQ(sentRequests()[0], Frame(0x0019).text("chief", 96).text("", 16).u32(0).done());
    EXPECT_EQ(form->parent(), nullptr);
    // The two pieces are searched separately; a log of the joined password would contain both.
    expectNoSecretLogged({"opensesame", "1234567"});
}

TEST_F(AccountForms, SwitchWithoutABoundAccountAsksFirst) {
    // The empty passport is the condition for the question, so the test makes sure that the
    // village starts without one.
    ASSERT_STREQ(home()->getPassport(), "");
    UIBindSwitchLayer* form = add(UIBindSwitchLayer::initUIBindSwitchLayer(BindSwitch::Switch));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->titleLabel()->string(), Game::uiLabelFind("SWITCH"));
    type(form->accountInput(), "other-chief");
    type(form->passwordInput(), "p4ssw0rd");
    tap(form->confirmButton());
    // Declining must leave the form up with its text, because the second press below confirms
    // without typing again.
    EXPECT_EQ(answerBox("other"), label("PASSPORT_SWITCH_WARNNING"));
    EXPECT_TRUE(sentRequests().empty());
    ASSERT_EQ(form->parent(), homeHud());
    EXPECT_EQ(form->passwordInput()->inputText(), "p4ssw0rd");

    tap(form->confirmButton());
    EXPECT_EQ(answerBox("confirm"), label("PASSPORT_SWITCH_WARNNING"));
    ASSERT_EQ(sentRequests().size(), 1u);
    // Unlike registering and binding, a switch has no four-byte number at the end: 4 + 96 + 16 =
    // 116 bytes.
    EXPECT_EQ(sentRequests()[0], Frame(0x001B).text("other-chief", 96).text("p4ssw0rd", 16).done());
    EXPECT_EQ(form->parent(), nullptr);
    expectNoSecretLogged({"p4ssw0rd"});
}

TEST_F(AccountForms, SwitchWithABoundAccountSendsAtOnce) {
    // The only difference in setup from the test before; with a passport present no question comes
    // up.
    home()->setPassport("chief");
    UIBindSwitchLayer* form = add(UIBindSwitchLayer::initUIBindSwitchLayer(BindSwitch::Switch));
    ASSERT_NE(form, nullptr);
    type(form->accountInput(), "other-chief");
    type(form->passwordInput(), "p4ssw0rd");
    tap(form->confirmButton());
    EXPECT_EQ(testsupport::messageBox(scene()), nullptr);
    ASSERT_EQ(sentRequests().size(), 1u);
    EXPECT_EQ(sentRequests()[0], Frame(0x001B).text("other-chief", 96).text("p4ssw0rd", 16).done());
    EXPECT_EQ(form->parent(), nullptr);
}

TEST_F(AccountForms, AnotherModeOnlyRemovesTheForm) {
    // A value that is neither Bind nor Switch. Confirm then skips the checks, the question and the
    // request, and just takes the form down.
    UIBindSwitchLayer* form = add(UIBindSwitchLayer::initUIBindSwitchLayer(static_cast<BindSwitch>(2)));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->titleLabel()->string(), "");  // the layout's
    type(form->accountInput(), "chief");
    tap(form->confirmButton());
    EXPECT_EQ(testsupport::messageBox(scene()), nullptr);
    EXPECT_TRUE(sentRequests().empty());
    EXPECT_EQ(form->parent(), nullptr);
}

TEST_F(AccountForms, BackLeadsToTheSettingsWindowAndCloseOnlyCloses) {
    UIRegisterLayer* form = add(UIRegisterLayer::initUIRegisterLayer());
    ASSERT_NE(form, nullptr);
    tap(form->backButton());
    EXPECT_EQ(form->parent(), nullptr);
    auto settings = engine::test::findAllOf<Game::UISettingLayer>(homeHud());
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_EQ(settings[0]->zOrder(), 2);
    // Taken away so that the search after the close button can only find a settings window which
    // that button opened.
    settings[0]->removeFromParent();

    UIBindSwitchLayer* other = add(UIBindSwitchLayer::initUIBindSwitchLayer(BindSwitch::Bind));
    ASSERT_NE(other, nullptr);
    tap(other->closeButton());
    EXPECT_EQ(other->parent(), nullptr);
    EXPECT_TRUE(engine::test::findAllOf<Game::UISettingLayer>(homeHud()).empty());
    EXPECT_TRUE(sentRequests().empty());
}

// The dialog stays up through all the redemptions. Since typing adds to the input, a second
// request holding only GIFT-TWO proves that the first press emptied it.
TEST_F(AccountForms, EachRedemptionSendsTheCodeOfThatMomentAndEmptiesTheInput) {
    UIInvitationCode* dialog = add(UIInvitationCode::InitInvitationCodeLayer());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleLabel()->string(), Game::uiLabelFind("IINVITATION_CODE"));
    EXPECT_EQ(dialog->redeemButton()->touchPriority(), -129);
    EXPECT_EQ(
        engine::ui::touches().priorityOf(static_cast<engine::ui::TargetedTouchHandler*>(dialog->codeInput())),
        -140);
    type(dialog->codeInput(), "GIFT-ONE");
    tap(dialog->redeemButton());
    EXPECT_EQ(dialog->codeInput()->inputText(), "");
    type(dialog->codeInput(), "GIFT-TWO");
    tap(dialog->redeemButton());
    // A code longer than its field goes out with its first 16 bytes.
    type(dialog->codeInput(), "ABCDEFGHIJKLMNOPQRST");
    tap(dialog->redeemButton());
    // Each frame is 4 + 16 = 20 bytes. The 20-letter code is cut at P, whereas the account forms
    // refuse a text that is too long.
    const std::vector<Bytes> want = {Frame(0x0127).text("GIFT-ONE", 16).done(),
                                     Frame(0x0127).text("GIFT-TWO", 16).done(),
                                     Frame(0x0127).text("ABCDEFGHIJKLMNOP", 16).done()};
    // Comparing the whole list checks the order too, and that no press sent more than one request.
    EXPECT_EQ(sentRequests(), want);
    EXPECT_EQ(dialog->codeInput()->inputText(), "");
    EXPECT_EQ(dialog->parent(), homeHud());  // it stays open

    // An empty code: the village's warning, nothing sent.
    tap(dialog->redeemButton());
    EXPECT_EQ(sentRequests().size(), 3u);
    bool warned = false;
    // The warning is not a message box but a text label, and it need not be inside the dialog, so
    // the whole scene is searched.
    for (engine::TextLabel* l : engine::test::findAllOf<engine::TextLabel>(scene()))
        warned = warned || l->string() == Game::uiLabelFind("WARNNING_NEED_INPUT_REWARD_CODE");
    EXPECT_TRUE(warned);
    tap(dialog->closeButton());
    EXPECT_EQ(dialog->parent(), nullptr);
    // The first ten letters of the long code are enough to find it in the log, whether it was
    // written whole or cut to 16.
    expectNoSecretLogged({"GIFT-ONE", "GIFT-TWO", "ABCDEFGHIJ"});
}

TEST_F(AccountForms, TheValidationConfirmChangesNothingAndCancelRestarts) {
    Game::UIValidateLayer* dialog = add(Game::UIValidateLayer::initValidateLayer());
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->errorLabel()->isVisible());
    EXPECT_EQ(dialog->confirmButton()->touchPriority(), -129);
    // No priority is found for the dialog itself, while the register form has -128.
    EXPECT_FALSE(engine::ui::touches().priorityOf(static_cast<engine::ui::TargetedTouchHandler*>(dialog)));
    type(dialog->codeInput(), "778899");
    // The keyboard is closed and a step run before the first dump, so that its closing cannot
    // appear as a difference between the two.
    dialog->codeInput()->closeIME();
    host.step();
    // The tree of the dialog before and after the press (the press's zoom is an action, left out).
    engine::test::DumpOptions still;
    still.actions = false;
    const std::string before = engine::test::dump(dialog, still);
    // Touched directly, not through tap(), whose extra step would let a frame pass before the
    // second dump.
    fingers.tapNode(dialog->confirmButton());
    EXPECT_EQ(engine::test::dump(dialog, still), before);
    // Half a second gives anything delayed the time to appear before the same things are checked
    // again.
    host.advance(0.5);
    EXPECT_FALSE(dialog->errorLabel()->isVisible());
    EXPECT_EQ(dialog->codeInput()->inputText(), "778899");
    EXPECT_EQ(testsupport::messageBox(scene()), nullptr);
    EXPECT_TRUE(sentRequests().empty());
    EXPECT_EQ(relogins, 0);
    tap(dialog->cancelButton());
    // The count was still 0 after confirm, so this one call comes from cancel.
    EXPECT_EQ(relogins, 1);
    expectNoSecretLogged({"778899"});
}

}  // namespace
}  // namespace apptest
