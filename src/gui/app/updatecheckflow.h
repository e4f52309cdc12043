#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;
class UpdateDialog;

// The update check and what follows from it: asks the update server off the GUI thread, offers
// a newer version in an update dialog, and answers a check the user asked for when there is
// nothing to offer or the server could not be asked.
class UpdateCheckFlow : public QObject
{
    Q_OBJECT

public:
    using TextLookup = std::function<QString(const QString &key)>;

    // The dialog opens over window; texts come from text, looked up when they are shown so a
    // change of language is followed.
    UpdateCheckFlow(QWidget *window, TextLookup text);

    void setScale(double scale) { m_scale = scale; }
    // The update dialog opened last, while it is open.
    UpdateDialog *dialog() const;

    // One check; only one the user asked for tells the user when nothing is newer or the
    // server could not be asked.
    void start(bool userAsked);
    // Offers version when it is newer than this program and its installer address is allowed.
    void offer(const QString &version, const QString &url, const QString &sha256);

signals:
    // The text of the answer to a check the user asked for.
    void answered(const QString &message);
    // The update dialog has started the installer: the program should end.
    void closeAppRequested();

private:
    QWidget *window;
    TextLookup text;
    double m_scale = 1.0;
    QPointer<UpdateDialog> m_dialog;
};
