#pragma once

// One indicator lamp and the state it shows (0 nothing, or one of the codes 1..64).
class LampItem
{
public:
    LampItem() = default;
    LampItem(int index, int value) : m_index(index), m_value(value) { }

    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }
    int value() const { return m_value; }
    void setValue(int value) { m_value = value; }

    bool operator==(const LampItem &o) const { return m_index == o.m_index && m_value == o.m_value; }
    bool operator!=(const LampItem &o) const { return !(*this == o); }

private:
    int m_index = 0;
    int m_value = 0;
};
