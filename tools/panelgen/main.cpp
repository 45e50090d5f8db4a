// panelgen: draws the KX7300 panel picture and writes it with both code maps into a folder.
//   panelgen OUTPUT_DIR
#include "PanelArtist.h"
#include "PanelFiles.h"
#include "PanelMaps.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>
#include <exception>

using namespace kxpanelgen;

int main(int argc, char** argv)
{
    // Drawing needs fonts but no screen: the build may run without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: panelgen OUTPUT_DIR\n");
        return 2;
    }
    try {
        const QDir out(args.at(1));
        if (!out.mkpath(QStringLiteral(".")))
            throw std::runtime_error("cannot create " + args.at(1).toStdString());
        const QImage panel = PanelArtist::draw();
        PanelFiles::write(out.filePath(QStringLiteral("vKX7300panel.jpg")),
                          PanelFiles::encodeJpeg(panel, 93));
        PanelFiles::write(out.filePath(QStringLiteral("vKX7300panel.bmp")), PanelFiles::encodeBitmap(panel));
        PanelFiles::write(out.filePath(QStringLiteral("vKX7300lcd.PB2")),
                          PanelMaps::encodePb2(PanelMaps::segmentMap()));
        PanelFiles::write(out.filePath(QStringLiteral("vKX7300key.PB2")),
                          PanelMaps::encodePb2(PanelMaps::keyMap()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "panelgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
