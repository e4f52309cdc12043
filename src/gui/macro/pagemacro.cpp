#include "pagemacro.h"

#include "macro/macrostore.h"
#include "shell/datapaths.h"

#include <QListWidget>
#include <QVBoxLayout>

PageMacro::PageMacro(QWidget *parent) : QWidget(parent), m_macroList(new QListWidget(this))
{
    auto *layout = new QVBoxLayout(this);
    m_macroList->setObjectName(QStringLiteral("macroList"));
    layout->addWidget(m_macroList);
    m_delay.start();
    showMacros();
}

void PageMacro::setScale(double scale)
{
    m_scale = scale;
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(qMax(1, int(14 * scale)));
    setFont(font);
}

void PageMacro::setLanguage(QSettings *languageText, const QString &language)
{
    m_languageText = languageText;
    m_language = language;
}

QList<Macro> PageMacro::macroList() const
{
    return MacroStore::loadMacros(DataPaths::xmlFolder());
}

void PageMacro::showMacros()
{
    m_macroList->clear();
    for (const Macro &macro : macroList())
        m_macroList->addItem(macro.name());
}

void PageMacro::addKeyEvent(const QString &type, const KeyCode &key, const QString &state)
{
    m_recorded.append(MacroEvent(int(m_delay.elapsed()), type, key.name, key.vkCode, state));
}

void PageMacro::addMouseEvent(const QString &type, const QString &name, int code, const QString &state)
{
    m_recorded.append(MacroEvent(int(m_delay.elapsed()), type, name, code, state));
}

void PageMacro::setEditedKey(const KeyCode &key)
{
    m_editedKey = key;
}

void PageMacro::restartDelayTimer()
{
    m_delay.restart();
}

// Editing the macro table and its events arrives with the macro editor.
void PageMacro::on_macroAdd_clicked() { }
void PageMacro::on_macroDelete_clicked() { }
void PageMacro::on_macroCopy_clicked() { }
void PageMacro::on_macroImport_clicked() { }
void PageMacro::on_macroExport_clicked() { }
void PageMacro::on_itemAdd_clicked() { }
void PageMacro::on_itemDelete_clicked() { }
void PageMacro::on_itemUp_clicked() { }
void PageMacro::on_itemDown_clicked() { }
void PageMacro::on_itemClear_clicked() { }
