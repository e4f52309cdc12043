#pragma once

#include "shell/readerror.h"

#include <QByteArray>
#include <QColor>
#include <QPoint>
#include <QSet>
#include <QString>
#include <QVarLengthArray>
#include <QVector>

class XmlTree;

// A read-only element of an XmlTree: the handful of DOM-like calls the readers need.
class XmlNode
{
public:
    XmlNode() = default;
    XmlNode(const XmlTree *tree, int index) : m_tree(tree), m_index(index) { }

    bool isNull() const { return !m_tree || m_index < 0; }
    int index() const { return m_index; }
    QString tagName() const;
    bool hasTagName(const char *name) const;
    bool hasAttribute(const char *name) const;
    // Attribute text, empty when absent.
    QString attribute(const char *name) const;
    // Decimal integer attribute; missing or malformed reads as 0.
    int intAttribute(const char *name) const;
    // "r,g,b" as a colour (white unless three parts); "x,y" as a point ((0, 0) unless two parts).
    QColor colorAttribute(const char *name) const;
    QPoint pointAttribute(const char *name) const;

    // With a name, the first/next element of that name; without, any element.
    XmlNode firstChildElement(const char *name = nullptr) const;
    XmlNode nextSiblingElement(const char *name = nullptr) const;

private:
    // The first element from index on along its siblings, of the given name if one is given.
    XmlNode elementFrom(int index, const char *name) const;

    const XmlTree *m_tree = nullptr;
    int m_index = -1;
};

// A parsed XML document, kept as flat arrays of spans into the file's bytes. Our own files (and
// any file in the same plain form: elements, attributes, white space, the declaration) are read
// by a small scanner without copying; anything else goes through QXmlStreamReader, so every
// well-formed document is accepted and every malformed one rejected.
// Both paths are bounded: no element deeper than maxDepth, no file over maxFileSize, and no
// recursion anywhere, so that a hostile file is refused instead of overflowing the stack.
class XmlTree
{
public:
    // Our files need fewer than ten levels.
    static constexpr int maxDepth = 48;
    // Far over the largest real file (a project of many profiles is a few megabytes).
    static constexpr qint64 maxFileSize = 64 * 1024 * 1024;

    // Parses the bytes; on a malformed document the tree is empty, false is returned and error
    // (when given) holds the line and the reason; its path is left to the caller.
    bool parse(const QByteArray &bytes, ReadError *error = nullptr);
    // Reads and parses a file, logging "open for read error..." or "setcontent error...".
    bool load(const QString &path);
    // Reads and parses a regular file of at most maxFileSize bytes; says why when it cannot.
    bool load(const QString &path, ReadError *error);
    // The same for a file whose absence means "nothing yet": a missing file (not a dangling
    // link) leaves the tree empty and returns true.
    bool loadIfPresent(const QString &path, ReadError *error);

    XmlNode root() const { return XmlNode(this, m_nodes.isEmpty() ? -1 : 0); }
    // A reason to refuse the loaded file, placed at the node's line where that is known (files
    // in our own plain form; 0 otherwise).
    ReadError errorAt(const XmlNode &node, const QString &reason) const;
    // True when the last parse needed the full parser (for tests).
    bool usedFullParser() const { return m_usedFullParser; }

private:
    friend class XmlNode;
    struct Span
    {
        int offset = 0;
        int length = 0;
        bool escaped = false; // holds entity or character references still to be decoded
    };
    struct Attribute
    {
        Span name;
        Span value;
    };
    struct Node
    {
        Span name;
        int firstAttribute = 0;
        int attributeCount = 0;
        int firstChild = -1;
        int nextSibling = -1;
    };

    using OpenElements = QVarLengthArray<int, 16>;

    bool load(const QString &path, bool missingIsEmpty, ReadError *error);
    bool scan();
    // Links the node that is appended next into the tree; returns its index.
    int linkNextNode(const OpenElements &open, OpenElements &lastChild);
    bool parseWithStreamReader(ReadError *error);
    void clear();
    Span store(const QString &text);
    QByteArray bytes(const Span &span) const;
    QString text(const Span &span) const;
    QByteArray utf8(const Span &span) const;
    const Attribute *findAttribute(int node, const char *name) const;
    bool nameIs(const Span &span, const char *name) const;

    QByteArray m_data;
    QVector<Node> m_nodes;
    QVector<Attribute> m_attributes;
    bool m_usedFullParser = false;
    QString m_path;
};

// Judges what a reader takes from a loaded tree (names, counts, ids) and refuses the file at
// the line of the first fault. Readers bound what they accept so that a hostile file can make
// them neither slow nor large, and never let a duplicate id silently replace an entry.
class XmlChecker
{
public:
    // Far over any real name (model codes, profile and macro names).
    static constexpr int maxNameLength = 1024;

    XmlChecker(const XmlTree &tree, ReadError *error) : m_tree(tree), m_error(error) { }

    // The name as writers store it: control characters become blanks and the name is cut to
    // maxNameLength, so that whatever was typed or pasted, the file written reads back.
    static QString plainName(const QString &name);

    // At most maxNameLength characters and no control characters.
    bool name(const XmlNode &node, const QString &name);
    // count is the number of entries so far, this node's included.
    bool count(const XmlNode &node, int count, int limit);
    // The node's id has not been seen before among its kind.
    bool unique(const XmlNode &node, int id, QSet<int> &seen);
    bool ok() const { return !m_failed; }

private:
    bool fail(const XmlNode &node, const QString &reason);

    const XmlTree &m_tree;
    ReadError *m_error;
    bool m_failed = false;
};

// The text forms of colours and points: "r,g,b" (white unless it has three parts) and "x,y"
// ((0, 0) unless it has two); a part that is not a number reads as 0.
QColor colorFromText(const QByteArray &text);
QPoint pointFromText(const QByteArray &text);
