/*
 * Steps a simulated clock through a toast's life and checks its opacity, its layout and what it
 * lets through. The fixture adds two finders to UiTest: one picks a toast out of the running
 * scene's children, the other reaches the text inside its background. Two tests show toasts on the
 * scene; the last only creates them and measures the band around the text.
 */
#include "ui/Toast.h"

#include "platform/base/RefPtr.h"
#include "platform/nodes/Label.h"
#include "tests/ui/UiTestEnv.h"

class ToastTest : public UiTest {
protected:
    Toast* lastToast() {
        Toast* found = nullptr;
        // Each match overwrites the one before, so with several toasts the last in child order
        // wins; with none the result is null.
        for (pf::Node* child : scene()->getChildren())
            if (auto* t = dynamic_cast<Toast*>(child)) found = t;
        return found;
    }
    static pf::Label* label(Toast* toast) {
        return dynamic_cast<pf::Label*>(toast->getBackground()->getChildren().at(0));
    }
};

TEST_F(ToastTest, FadesInStaysAndRemovesItself) {
    Toast::show("Saved");
    // A reference of its own lets the test examine the toast after it has left the scene.
    pf::RefPtr<Toast> toast(lastToast());
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->getLocalZOrder(), 999);
    EXPECT_TRUE(h().logContains("toast:Saved"));
    EXPECT_EQ(toast->getOpacity(), 0);
    h().stepSeconds(0.21);
    EXPECT_EQ(toast->getOpacity(), 255);
    EXPECT_EQ(label(toast.get())->getDisplayedOpacity(), 255);
    h().stepSeconds(1.1);
    EXPECT_EQ(toast->getOpacity(), 255);
    EXPECT_TRUE(onStage(toast.get()));
    // This makes 1.46 s in all, partway through the fade-out; the next 0.2 s must finish it.
    h().stepSeconds(0.15);
    EXPECT_LT(label(toast.get())->getDisplayedOpacity(), 255) << "the fade reaches the text";
    EXPECT_TRUE(onStage(toast.get()));
    h().stepSeconds(0.2);
    EXPECT_FALSE(onStage(toast.get()));
}

TEST_F(ToastTest, DoesNotBlockTouchesAndSeveralMayShow) {
    Toast::show("One");
    Toast::show(kStrNotEnoughCoins);
    int toasts = 0;
    for (pf::Node* child : scene()->getChildren()) toasts += dynamic_cast<Toast*>(child) != nullptr;
    EXPECT_EQ(toasts, 2);
    EXPECT_EQ(label(lastToast())->getString(), "Not enough coins");
    h().stepSeconds(0.3);
    // The band is centred on this point, so the tap has to pass through the toasts to be counted.
    h().tap(centre() + pf::Vec2(0, -210));
    EXPECT_EQ(backTouches(), 1);
}

TEST_F(ToastTest, WideTextIsWrappedAndTheBandFitsIt) {
    const struct {
        const char* what;
        std::string text;
        bool wrapped;
    } cases[] = {
        {"short", "Hello", false},
        {"wide", "Please check your network and try later, then once more", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pf::RefPtr<Toast> toast(Toast::create(c.text));
        ASSERT_TRUE(toast);
        pf::Label* text = label(toast.get());
        const pf::Size band = toast->getBackground()->getContentSize();
        const pf::Size size = text->getContentSize();
        if (c.wrapped) {
            // Wrapped text is 660 wide, which with 80 of padding makes a band of 740.
            EXPECT_EQ(size.width, 660);
            EXPECT_GT(text->getStringNumLines(), 1);
        } else {
            EXPECT_LE(size.width, 700);
            EXPECT_EQ(text->getDimensions().width, 0);
        }
        EXPECT_EQ(band, pf::Size(size.width + 80, size.height + 32));
        EXPECT_EQ(toast->getBackground()->getPosition(), centre() + pf::Vec2(0, -210));
        EXPECT_EQ(text->getPosition(), pf::Vec2(band.width / 2, band.height / 2));
    }
}
