#include "platform/MsgBox.h"

#include <gtest/gtest.h>

namespace {

// Catches a box that nobody can answer taking the choice that acts (Yes, Ok where Cancel is
// offered, Retry), so that code running without windows deletes or overwrites on its own.
TEST(MsgBox, WithoutAHandlerAnswersTheSafeChoice)
{
    const auto installed = platform::setMsgBoxHandler(nullptr);
    const std::pair<platform::MsgButtons, platform::MsgAnswer> cases[] = {
        {platform::MsgButtons::Ok, platform::MsgAnswer::Ok},
        {platform::MsgButtons::OkCancel, platform::MsgAnswer::Cancel},
        {platform::MsgButtons::YesNo, platform::MsgAnswer::No},
        {platform::MsgButtons::YesNoCancel, platform::MsgAnswer::Cancel},
        {platform::MsgButtons::RetryCancel, platform::MsgAnswer::Cancel},
    };
    for (const auto& [buttons, answer] : cases) {
        EXPECT_EQ(platform::msgBox(QStringLiteral("Delete everything?"), buttons), answer) << int(buttons);
    }
    platform::setMsgBoxHandler(installed);
}

} // namespace
