// The windows on a Wayland desktop, where the compositor places them: the
// places stored in the settings file are neither applied nor written over,
// and the tool windows belong to the main window, which the compositor
// places them by.
#include <QAction>
#include <QWindow>

#include "ScriptedDesktopSession.h"
#include "SettingsTesting.h"
#include "tools/frmRelated.h"

namespace {

class WaylandWindowsTest : public SettingsTest
{
protected:
    void OpenRelated()
    {
        form->N26->trigger();
        ASSERT_TRUE(RelatedForm);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(RelatedForm));
    }

    static QString Note(const char *key) { return Value(QStringLiteral("note"), QString::fromLatin1(key)); }

    const QByteArray stored = "[note]\r\nMianFormX=321\r\nMianFormY=234\r\nRelatedFormX=444\r\nRelatedFormY=333\r\n";
};

TEST_F(WaylandWindowsTest, StoredPlacesStayInTheSettingsFileUntouched)
{
    WriteSettings(stored);
    {
        ScriptedDesktopSession wayland(kWaylandSession);
        Restart();
        EXPECT_NE(form->geometry().topLeft(), QPoint(321, 234));
        OpenRelated();
        EXPECT_NE(RelatedForm->geometry().topLeft(), QPoint(444, 333));
        // Where the toolkit says they are is not written either.
        form->move(17, 19);
        RelatedForm->move(23, 29);
        RelatedForm->close();
        form->close();
        EXPECT_EQ(Note("MianFormX"), QStringLiteral("321"));
        EXPECT_EQ(Note("MianFormY"), QStringLiteral("234"));
        EXPECT_EQ(Note("RelatedFormX"), QStringLiteral("444"));
        EXPECT_EQ(Note("RelatedFormY"), QStringLiteral("333"));
        // The rest of the settings were saved.
        EXPECT_EQ(Note("LastColor"), QStringLiteral("16777215"));
    }
    // Back on X11 the windows stand where they stood there.
    Restart();
    EXPECT_EQ(form->geometry().topLeft(), QPoint(321, 234));
    OpenRelated();
    EXPECT_EQ(RelatedForm->geometry().topLeft(), QPoint(444, 333));
    RelatedForm->close();
}

TEST_F(WaylandWindowsTest, ToolWindowsBelongToTheMainWindowThere)
{
    OpenRelated();
    EXPECT_EQ(RelatedForm->windowHandle()->transientParent(), nullptr);
    RelatedForm->close();
    ASSERT_TRUE(QTest::qWaitFor([] { return !RelatedForm; }));

    ScriptedDesktopSession wayland(kWaylandSession);
    OpenRelated();
    EXPECT_EQ(RelatedForm->windowHandle()->transientParent(), form->windowHandle());
    RelatedForm->close();
}

} // namespace
