#include "pageedit.h"

#include "model/modelrules.h"
#include "model/xmlstore.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

PageEdit::PageEdit(QWidget *parent)
    : QWidget(parent), m_title(new QLabel(this)), m_profiles(new QListWidget(this))
{
    auto *layout = new QVBoxLayout(this);
    m_title->setObjectName(QStringLiteral("labProjectName"));
    m_profiles->setObjectName(QStringLiteral("profileList"));
    layout->addWidget(m_title);
    layout->addWidget(m_profiles, 1);
}

void PageEdit::setScale(double scale)
{
    m_scale = scale;
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(qMax(1, int(14 * scale)));
    setFont(font);
}

void PageEdit::setWidthRatio(double ratio)
{
    m_widthRatio = ratio;
}

void PageEdit::setLanguage(QSettings *languageText, const QString &language)
{
    m_languageText = languageText;
    m_language = language;
}

void PageEdit::setDeviceList(const QList<DeviceItem> &deviceList)
{
    m_deviceList = deviceList;
}

void PageEdit::loadProject(const Project &project, const Matching &matching)
{
    m_project = XmlStore::readProject(project);
    m_project.setDevice(project.device());
    m_project.setPath(project.path());
    m_matching = matching;
    m_loaded = true;
    showProject();
}

void PageEdit::refresh()
{
    showProject();
}

void PageEdit::showProject()
{
    m_title->setText(m_project.name());
    m_profiles->clear();
    for (const Profile &profile : m_project.profiles())
        m_profiles->addItem(profile.name());
}

void PageEdit::save()
{
    if (!XmlStore::writeProject(m_project))
        emit saveFailed(m_project.path());
}

void PageEdit::typedKeyDown(const KeyCode &key)
{
    m_typedKeys.append(key);
}

void PageEdit::typedKeyUp()
{
    m_typedKeys.clear();
}

void PageEdit::on_btnAdd_clicked()
{
    if (!m_loaded)
        return;
    ModelRules::addProfile(m_project, m_matching);
    save();
    showProject();
}

void PageEdit::on_btnDelete_clicked()
{
    if (!m_loaded || m_project.profiles().size() < 2)
        return;
    QList<Profile> profiles = m_project.profiles();
    const int position = ModelRules::currentProfilePosition(m_project);
    if (position < 0)
        return;
    profiles.removeAt(position);
    m_project.setProfiles(profiles);
    m_project.setCurrent(profiles.first().index());
    save();
    showProject();
}

// Import, export, copy and paste work on the profile exchange file and on the key editor's
// selection; they arrive with the profile tree and the key editor.
void PageEdit::on_btnImport_clicked() { }
void PageEdit::on_btnExport_clicked() { }
void PageEdit::on_btnCopy_clicked() { }
void PageEdit::on_btnPaste_clicked() { }

void PageEdit::refreshRibWin() { }
