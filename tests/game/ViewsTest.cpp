// Builds every registered screen, dialog and alert headless: its layout
// loads and every widget its `create` looks up is there with the kind it
// expects, and so are the widgets of the rows and cells it builds. A failure
// names the view, the layout and the widget.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "src/UI/Views.h"
#include "tests/support/TestClient.h"

using testing_support::TestClient;
using testing_support::TestClientOptions;

namespace {

class EveryView : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryView, BuildsWithEveryWidgetItLooksUp) {
    TestClient tc{TestClientOptions{.start = false}};
    game::Client client(tc.engine(), TestClientOptions::defaultSettings());
    const game::ViewEntry* entry = game::findView(GetParam());
    ASSERT_TRUE(entry);
    std::unique_ptr<game::View> holder;
    game::View& view = game::viewOf(*entry, client, holder);
    EXPECT_EQ(view.viewName(), entry->name);
    EXPECT_EQ(view.layoutName(), entry->layout);
    try {
        view.create();
        view.checkRows();
    } catch (const std::exception& e) {
        FAIL() << e.what();
    }
    EXPECT_TRUE(view.hasTree());
    view.releaseTree();
    EXPECT_FALSE(view.hasTree());
}

std::vector<std::string> viewNames() {
    std::vector<std::string> out;
    for (const auto& e : game::registeredViews()) out.emplace_back(e.name);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Registered, EveryView, ::testing::ValuesIn(viewNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(ViewRegistry, NamesAreUnique) {
    std::set<std::string_view> names;
    for (const auto& e : game::registeredViews()) EXPECT_TRUE(names.insert(e.name).second) << e.name << " twice";
}

}  // namespace
