/*
 * Runs the creation of a character: lays out the screen, keeps the selected job and sex, and sends
 * them with the typed name to the server. A portrait tap goes to choose, which moves the
 * highlight, stores the pair and rewrites the description; start later reads that pair and the
 * name box. Only answer 1 copies the values into the user record, drops the widgets and enters the
 * game; other answers leave the player here to try again.
 */
#include "src/UI/ChooseJob.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "src/Json.h"
#include "src/Platform.h"
#include "src/UI/GameUI.h"
#include "src/UI/InputBox.h"
#include "src/UI/LoginUI.h"
#include "src/UI/MessageManager.h"
#include "src/User.h"

namespace game {

namespace {

constexpr const char* kPlain = "res/ui/images/img_148.png";
constexpr const char* kSelected = "res/ui/images/img_153.png";
constexpr engine::Color3B kKeywords{0, 0, 255};

struct JobText {
    const char* flavour;
    const char* keywords;
};
constexpr JobText kJobs[] = {
    {"A proud fighter who trusts in strength and defence, with shield and combat arts to hold any line.",
     "Keywords: STR, DEF, TANK"},
    {"A master of bow and arrows from a savage land, striking before the enemy comes near.", "Keywords: DEX, DPS"},
    {"A wise spell caster who bends the elements to crush foes from afar.", "Keywords: INT, SPELLS, MANA"},
};

}  // namespace

engine::NodePtr ChooseJob::init() {
    create();
    return root();
}

void ChooseJob::onCreate() {
    // On a window taller than the design the screen grows upward: the title
    // keeps to the top, the controls to the bottom, and the rows of the two
    // sexes move down from the top by a third and two thirds of the extra
    // height, so that they spread over it.
    float extra = std::max(0.0f, client_.engine().director().getWinSize().height - 960);
    // With a window height of 1200, extra is 240: the root becomes 1200 high, the background is
    // centred at 600 and the title rises by 240. At 960 or less, extra is 0 and the layout stays
    // as loaded.
    if (extra > 0) {
        root()->setContentSize({640, 960 + extra});
        auto bg = ui.image("img_bg");
        bg->setContentSize({640, 960 + extra});
        bg->setPositionY((960 + extra) / 2);
        auto title = ui.label("lbl_heading");
        title->setPositionY(title->getPositionY() + extra);
    }
    for (int n = 1; n <= 6; ++n) {
        // With extra at 240, portraits 1 to 3 get down = 80 and rise by 160, while 4 to 6 get down
        // = 160 and rise by 80.
        float down = extra * (n <= 3 ? 1 : 2) / 3;
        for (auto name : {fmt::format("img_{}", n), fmt::format("btn_0{}", n)}) {
            auto w = ui.widget(name);
            w->setPositionY(w->getPositionY() + extra - down);
        }
    }
    desc_ = ui.layout("pnl_desc");
    InputBoxStyle box;
    box.name = "box_name";
    box.placeholder = "Enter your name";
    box.maxLength = 18;
    box.fontSize = 25;
    name_ = addInputBox(ui.layout("pnl_username"), box);

    onClick("btn_start", [this] { start(); });
    onClick("btn_rand", [this] { randomName(); });
    onClickEach("btn_0{}", 1, 6, [this](int n) { choose(n); });

    last_img = 1;
    setDescText(1);
    // An unseeded mt19937 starts from a fixed state, so without this the first draw would pick the
    // same portrait on every creation.
    random_.seed(static_cast<std::mt19937::result_type>(std::floor(getSystemTime(client_))));
    choose(std::uniform_int_distribution<int>(1, 6)(random_));
}

void ChooseJob::choose(int n) {
    if (n < 1 || n > 6) return;
    // Portrait 5 gives (5 - 1) % 3 + 1 = 2, so job 2, and sex 2 because it is above 3.
    job = (n - 1) % 3 + 1;
    sex = n <= 3 ? 1 : 2;
    // The old highlight goes first: when n equals last_img, the reverse order would leave the
    // tapped portrait plain.
    ui.image(fmt::format("img_{}", last_img))->loadTexture(kPlain);
    ui.image(fmt::format("img_{}", n))->loadTexture(kSelected);
    last_img = n;
    setDescText(job);
}

void ChooseJob::setDescText(long long j) {
    if (rt) rt->removeFromParent();
    // The clamp keeps the table index within 0 to 2, so a job of 0 shows the first text and 7 the
    // third.
    const JobText& t = kJobs[std::clamp<long long>(j, 1, 3) - 1];
    engine::Size size = desc_->getContentSize();
    rt = engine::ui::RichText::create();
    rt->setName("rt_desc");
    rt->setAnchorPoint({0, 1});
    rt->setContentSize(size);
    rt->setPosition(0, size.height);
    rt->pushBackElement(RTE(t.flavour, 20));
    rt->pushBackElement(std::make_shared<engine::ui::RichElementNewLine>(2, engine::Color3B{0, 0, 0}, 255));
    rt->pushBackElement(RTE(t.keywords, 25, kKeywords));
    rt->formatText();
    desc_->addChild(rt, 10);
}

void ChooseJob::start() {
    std::string name = name_->getText();
    if (name.empty()) {
        client_.messageManager().show("Enter your name");
        return;
    }
    // Copied now because the player may tap another portrait before the answer comes; the user
    // record must hold what was sent.
    long long j = job, s = sex;
    send("setUinfo", json::array({j, name, s}), [this, j, s, name](const json& payload) {
        long long result = jint(payload.is_array() ? at(payload, 1) : payload);
        if (result == 1) {
            auto& user = client_.user();
            user.ujob = j;
            user.usex = s;
            user.uname = name;
            releaseTree();
            client_.gameUI().doEnterGame();
            return;
        }
        name_->setText("");
        client_.messageManager().show(result == 2 ? "No more than 10 bytes." : "Invalid User Name");
    });
}

void ChooseJob::randomName() {
    sendOk("getRandName", json::array(), [this](const json& payload) { name_->setText(jstr(at(payload, 2))); });
}

void ChooseJob::exitGame() {
    auto& platform = client_.platform();
    if (platform.needGameLogin() && platform.platform) {
        platform.platform->login_id.clear();
        platform.platform->login_session.clear();
    }
    // The callback holds the client instead of this, so the answer can be handled without touching
    // the creation screen.
    Client* client = &client_;
    client_.sendCommand("logout", [client](const json&) { client->loginUI().doExitJob(); });
}

}  // namespace game
