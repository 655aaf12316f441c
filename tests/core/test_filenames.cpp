// The name check the swatch dialogs and the main window share.
#include <gtest/gtest.h>

#include <QString>
#include <QStringView>

#include "core/FileNames.h"

namespace {

TEST(FileNames, RejectsEachOfTheNineCharactersAnywhere)
{
    for (const QChar c : QStringView(kForbiddenNameChars)) {
        // Each forbidden character is tried alone, after an ASCII letter, before CJK text and
        // between two CJK characters, so neither its place nor its neighbours matter.
        for (const QString &name : {QString(c), QStringLiteral("a") + c, c + QStringLiteral("色票"),
                                    QStringLiteral("色") + c + QStringLiteral("票")})
            EXPECT_FALSE(IsValidFileName(name)) << name.toStdString();
    }
    // Any change in the size of the forbidden set fails here.
    EXPECT_EQ(QStringView(kForbiddenNameChars).size(), 9);
    for (const char *name : {"", "abc", "色票 1", "a.b", "..", "a-b_c (2)", "#FF0000", "100%"})
        EXPECT_TRUE(IsValidFileName(QString::fromUtf8(name))) << name;
}

} // namespace
