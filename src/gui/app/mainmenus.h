#pragma once

#include <QString>

#include <functional>

namespace Ui {
class MainWindow;
}

// The main window's menu bar: which actions a page allows, the menus' texts, and their fonts and
// widths at a scale and in a language.
class MainMenus
{
public:
    explicit MainMenus(Ui::MainWindow *ui) : ui(ui) {}

    // Enables the actions of a state: "main", "project" or "macro"; every other editing action
    // is disabled.
    void setState(const QString &state);
    // Menu titles and action texts in the language text gives; English titles need wider menus.
    void setTexts(const std::function<QString(const QString &key)> &text, bool english);
    void setScale(double scale);

private:
    void applyWidths();

    Ui::MainWindow *ui;
    double scale = 1.0;
    bool english = false;
};
