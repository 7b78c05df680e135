#include <QApplication>

#include <gtest/gtest.h>

namespace {

QtMessageHandler qtHandler = nullptr;

// The offscreen platform says this for every fixed-size window.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message == QLatin1String("This plugin does not support propagateSizeHints()"))
        return;
    if (qtHandler)
        qtHandler(type, context, message);
}

} // namespace

// Listing the tests needs no display; running them needs one QApplication.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    qtHandler = qInstallMessageHandler(quietHandler);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
