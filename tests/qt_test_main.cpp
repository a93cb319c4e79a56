// The main of the window tests: one QApplication on Qt's offscreen platform for every test.

#include <QApplication>
#include <gtest/gtest.h>
#include <string_view>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // --qt-scale-factor=F runs the tests at that scale factor, as CTest cannot pass a second
    // variable to a discovered test that has one already.
    constexpr std::string_view scaleOption = "--qt-scale-factor=";
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg.starts_with(scaleOption)) {
            std::string_view value = arg.substr(scaleOption.size());
            qputenv("QT_SCALE_FACTOR",
                    QByteArray(value.data(), static_cast<qsizetype>(value.size())));
        }
    }
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    return RUN_ALL_TESTS();
}
