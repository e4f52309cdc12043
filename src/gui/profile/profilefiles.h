#pragma once

#include "model/profile.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// Moving single profiles between projects through profile exchange files: asking for the file,
// reading and writing it, and remembering the folder the user last used.
class ProfileFiles : public QObject
{
    Q_OBJECT

public:
    // Asks for a file name: save or open, the dialog title and the name filter. Empty when the
    // user cancels.
    using FileChooser = std::function<QString(bool save, const QString &title, const QString &filter)>;

    enum class Outcome { Cancelled, Done, Failed };

    // The file dialogs open over dialogParent.
    explicit ProfileFiles(QWidget *dialogParent);

    void setFileChooser(const FileChooser &chooser) { m_fileChooser = chooser; }
    // The dialogs start in the open project's folder until the user picks another.
    void setFolder(const QString &folder) { m_lastFolder = folder; }

    // Asks for a file and reads the profile in it. Failed sets error to what the user is told.
    Outcome importProfile(const QString &title, Profile *read, QString *error);
    // Asks where to write the profile (a name without suffix gets ".hp") and writes it. path is
    // the file chosen.
    Outcome exportProfile(const QString &title, const Profile &profile, QString *path);

private:
    FileChooser m_fileChooser;
    QString m_lastFolder;
};
