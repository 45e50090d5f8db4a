#pragma once
// TViewerApplication: the program's application object. An error that escapes an event
// handler ends only that action: it is shown in the error box and the program goes on.
#include <QApplication>

class TViewerApplication : public QApplication
{
    Q_OBJECT

public:
    TViewerApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
