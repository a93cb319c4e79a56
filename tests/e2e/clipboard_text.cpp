// Prints the text on the X clipboard (the CLIPBOARD selection) as UTF-8, for the end-to-end
// runs: the toolkit asks the selection's owner for it, as any program that pastes does.

#include <QClipboard>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QByteArray text = QGuiApplication::clipboard()->text().toUtf8();
    std::fwrite(text.data(), 1, static_cast<std::size_t>(text.size()), stdout);
    return text.isEmpty() ? 1 : 0;
}
