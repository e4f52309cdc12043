#pragma once

#include "model/keyboard.h"

#include <QColor>

// What Copy on the edit page last took. On the key page that is a key's function, in the custom
// lighting modes a cap's colour (an invalid colour is an unlit cap, which pastes as erasing). The
// two are kept apart: copying a colour never replaces the copied function, nor the other way.
class KeyClipboard
{
public:
    void copyFunction(const Keyboard &key) { m_function = key; }
    // Empty until a key was copied.
    Keyboard function() const { return m_function; }

    void copyColour(const QColor &colour)
    {
        m_colour = colour;
        m_colourCopied = true;
    }
    bool hasColour() const { return m_colourCopied; }
    QColor colour() const { return m_colour; }

private:
    Keyboard m_function;
    QColor m_colour;
    bool m_colourCopied = false;
};
