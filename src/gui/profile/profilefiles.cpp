/*
 * Imports and exports single profiles as .hp files. A replaceable chooser asks for the path and
 * XmlStore reads or writes the file. The folder of each chosen path becomes the start folder of
 * the next dialog, whether or not the read or write then succeeds.
 */
#include "profilefiles.h"

#include "model/xmlstore.h"
#include "shell/readerror.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {

const QString profileFilter = QStringLiteral("*.hp");

} // namespace

ProfileFiles::ProfileFiles(QWidget *dialogParent) : QObject(dialogParent)
{
    // The default chooser reads m_lastFolder when it is called, not when it is built, so later
    // setFolder calls and remembered folders apply to it.
    m_fileChooser = [this, dialogParent](bool save, const QString &title, const QString &filter) {
        if (save)
            return QFileDialog::getSaveFileName(dialogParent, title, m_lastFolder, filter);
        return QFileDialog::getOpenFileName(dialogParent, title, m_lastFolder, filter);
    };
}

ProfileFiles::Outcome ProfileFiles::importProfile(const QString &title, Profile *read, QString *error)
{
    const QString path = m_fileChooser(false, title, profileFilter);
    if (path.isEmpty())
        return Outcome::Cancelled;
    // The folder is kept as soon as a name is chosen, even if the file then fails to read.
    m_lastFolder = QFileInfo(path).absolutePath();
    ReadError readError;
    const std::optional<Profile> profile = XmlStore::loadProfileFile(path, &readError);
    if (!profile) {
        *error = readError.text();
        return Outcome::Failed;
    }
    *read = *profile;
    return Outcome::Done;
}

ProfileFiles::Outcome ProfileFiles::exportProfile(const QString &title, const Profile &profile, QString *path)
{
    *path = m_fileChooser(true, title, profileFilter);
    if (path->isEmpty())
        return Outcome::Cancelled;
    // A name with no suffix gets one: "profile" becomes "profile.hp", while "profile.txt" is kept
    // as typed.
    if (QFileInfo(*path).suffix().isEmpty())
        *path += QStringLiteral(".hp");
    m_lastFolder = QFileInfo(*path).absolutePath();
    return XmlStore::writeProfileFile(*path, profile) ? Outcome::Done : Outcome::Failed;
}
