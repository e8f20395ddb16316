#include <gtest/gtest.h>

#include "platform/messages.h"
#include "test_env.h"

using namespace platform;

TEST(MessageService, RecorderStoresMessagesAndAnswersFromScript)
{
    auto& rec = testenv::recorder();
    rec.scriptAnswers({MessageAnswer::No});
    EXPECT_EQ(showMessage("first", "cap", MessageIcon::Question, MessageButtons::YesNo), MessageAnswer::No);
    // Script used up: the default answer is the first button.
    EXPECT_EQ(showMessage("second", "cap", MessageIcon::Question, MessageButtons::YesNoCancel), MessageAnswer::Yes);
    EXPECT_EQ(showMessage("third"), MessageAnswer::Ok);
    ASSERT_EQ(rec.shown().size(), 3u);
    EXPECT_EQ(rec.texts(), QStringList({"first", "second", "third"}));
    EXPECT_EQ(rec.shown()[0].caption, "cap");
}

TEST(MessageService, DefaultServiceNeverWaitsWithoutAScreen)
{
    // The default service on the offscreen platform writes to standard error and gives the
    // default answer instead of opening a box nobody can answer.
    qputenv("NORVANE_MESSAGE_SERVICE", "");
    auto previous = installMessageService(nullptr);
    EXPECT_EQ(showMessage("no screen", "cap", MessageIcon::Question, MessageButtons::YesNo), MessageAnswer::Yes);
    installMessageService(previous);
    qputenv("NORVANE_MESSAGE_SERVICE", "record");
}

TEST(MessageService, DefaultServiceInBatchModeWritesToStandardError)
{
    // A batch run asks for standard error whatever the screen: no box waits for a person.
    qputenv("NORVANE_MESSAGE_SERVICE", "stderr");
    auto previous = installMessageService(nullptr);
    EXPECT_EQ(showMessage("batch", "cap", MessageIcon::Question, MessageButtons::OkCancel), MessageAnswer::Ok);
    installMessageService(previous);
    qputenv("NORVANE_MESSAGE_SERVICE", "record");
}
