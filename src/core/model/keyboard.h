#pragma once

#include <QString>

// What one key does on one layer. The meaning of module, value and repeat depends on the
// function category held in mode (0 blank .. 10 TAP key).
class Keyboard
{
public:
    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }
    int mode() const { return m_mode; }
    void setMode(int mode) { m_mode = mode; }
    int module() const { return m_module; }
    void setModule(int module) { m_module = module; }
    QString value() const { return m_value; }
    void setValue(const QString &value) { m_value = value; }
    int repeat() const { return m_repeat; }
    void setRepeat(int repeat) { m_repeat = repeat; }

    bool operator==(const Keyboard &o) const
    {
        return m_index == o.m_index && m_mode == o.m_mode && m_module == o.m_module && m_value == o.m_value
            && m_repeat == o.m_repeat;
    }
    bool operator!=(const Keyboard &o) const { return !(*this == o); }

private:
    int m_index = -1;
    int m_mode = 0;
    int m_module = 0;
    QString m_value;
    int m_repeat = 0;
};
