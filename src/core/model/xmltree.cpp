/*
 * Parses an XML file into a flat, index-linked tree whose nodes and attributes are byte spans. A
 * byte scanner handles the plain layout these files use, with spans pointing straight into the
 * file's bytes; anything it does not recognise sends the whole text to QXmlStreamReader, which
 * copies each name and value into the tree's buffer and reports errors with line numbers. Both
 * paths link nodes through linkNextNode as first-child and next-sibling indices. XmlNode is a tree
 * pointer plus an index whose accessors decode spans on demand and answer empty or 0 when null;
 * loading or parsing again clears the tree, so earlier nodes must not be used. XmlChecker runs
 * after parsing and records only the first failure, with the element's line.
 */
#include "xmltree.h"

#include "shell/boundedfile.h"
#include "shell/language.h"

#include <QDebug>
#include <QFile>
#include <QVarLengthArray>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

bool isSpace(char c)
{
    // Only the four XML blank characters count; other bytes under 0x20 are not blanks here.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Names with a colon are the full parser's: it has rules for where a colon may stand.
bool isNameStart(char c)
{
    // Only ASCII letters and '_' may start a name here; any other byte makes readName fail and
    // sends the document to the full parser.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool isNameChar(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Decimal integer with optional surrounding blanks and sign, as QString::toInt(&ok, 10) reads it.
int parseInt(const char *text, int length, bool *ok)
{
    // Blanks at both ends are trimmed, then one sign, then only digits: " -42 " gives -42, while
    // "4 2", "+" and empty text fail.
    int p = 0;
    while (p < length && isSpace(text[p]))
        ++p;
    int end = length;
    while (end > p && isSpace(text[end - 1]))
        --end;
    bool negative = false;
    if (p < end && (text[p] == '-' || text[p] == '+')) {
        negative = text[p] == '-';
        ++p;
    }
    if (p >= end) {
        *ok = false;
        return 0;
    }
    qint64 value = 0;
    for (; p < end; ++p) {
        if (text[p] < '0' || text[p] > '9') {
            *ok = false;
            return 0;
        }
        value = value * 10 + (text[p] - '0');
        // Up to INT_MAX + 1 is allowed while accumulating, so "-2147483648" can be negated into
        // range; larger magnitudes stop at once, which also keeps long digit runs from overflowing
        // the qint64.
        if (value > qint64(std::numeric_limits<int>::max()) + 1) {
            *ok = false;
            return 0;
        }
    }
    value = negative ? -value : value;
    // Catches "2147483648", which passed the running limit but is out of range once its sign is
    // applied.
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()) {
        *ok = false;
        return 0;
    }
    *ok = true;
    return int(value);
}

// Splits "a,b,c" and reads each part as an integer (0 when a part is not one).
QVarLengthArray<int, 4> parseIntList(const QByteArray &text)
{
    QVarLengthArray<int, 4> values;
    if (text.isEmpty())
        return values;
    int start = 0;
    // The loop runs to text.size() inclusive so that the last part is read: "10,,20" gives 10, 0,
    // 20 and "1,2," gives 1, 2, 0; empty text returns before it with no parts.
    for (int i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text.at(i) == ',') {
            bool ok = false;
            const int value = parseInt(text.constData() + start, i - start, &ok);
            values.append(ok ? value : 0);
            start = i + 1;
        }
    }
    return values;
}

// Length of a valid reference at text (which starts with '&'), or 0.
int referenceLength(const char *text, int available)
{
    // A named entity must match in full, ';' included.
    static const char *const named[] = {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"};
    for (const char *entity : named) {
        const int length = int(std::strlen(entity));
        if (available >= length && std::memcmp(text, entity, size_t(length)) == 0)
            return length;
    }
    // The shortest character reference, as in "&#9;", is four bytes.
    if (available < 4 || text[1] != '#')
        return 0;
    int p = 2;
    const bool hex = text[2] == 'x';
    if (hex)
        ++p;
    const int digitsStart = p;
    // Digits are read only below index 12, so a reference holds at most ten decimal or nine hex
    // digits; only a lowercase 'x' marks hex, so "&#X41;" gives 0. Example: "&#x41;" reads the
    // digits "41", finds ';' at index 5 and returns 6.
    while (p < available && p < 12 && text[p] != ';') {
        const char c = text[p];
        const bool digit
            = (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
        if (!digit)
            return 0;
        ++p;
    }
    if (p == digitsStart || p >= available || text[p] != ';')
        return 0;
    // Only references to characters XML allows; the full parser rejects the others.
    const uint code = QByteArray(text + digitsStart, p - digitsStart).toUInt(nullptr, hex ? 16 : 10);
    const bool allowed = code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF)
        || (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
    return allowed ? p + 1 : 0;
}

// Length of the well-formed UTF-8 sequence at text if it encodes a character XML allows, or 0.
int utf8Length(const char *text, int available)
{
    const auto byte = [text](int i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    int length = 0;
    uint code = 0;
    // The lead byte fixes the length and supplies its payload bits; 0xC0, 0xC1, leads over 0xF4
    // and bare continuation bytes are refused. Example: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9, so
    // the length is 2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (available < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    // Overlong forms decode below the smallest value of their length, e.g. E0 80 80 gives 0, under
    // 0x800; surrogates and U+FFFE and U+FFFF are refused as well.
    static const uint smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE
        || code == 0xFFFF)
        return 0;
    return length;
}

// Whether the document says (or implies) that it is UTF-8: no byte-order mark of another
// encoding and no declaration of one.
bool declaresUtf8(const QByteArray &bytes)
{
    // UTF-16 byte-order marks, or a zero among the first two bytes as a wider encoding of '<'
    // would have, mean another encoding.
    if (bytes.startsWith("\xFE\xFF") || bytes.startsWith("\xFF\xFE") || (bytes.size() > 1 && bytes.at(1) == 0)
        || (!bytes.isEmpty() && bytes.at(0) == 0))
        return false;
    const int start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    // Without a declaration the document is taken as UTF-8.
    if (bytes.mid(start, 5) != "<?xml")
        return true;
    const int end = bytes.indexOf("?>", start);
    // The declaration is cut at "?>", or after 200 bytes when that is absent, and lowered so that
    // "UTF-8" and "utf-8" both count.
    const QByteArray declaration = bytes.mid(start, end < 0 ? 200 : end - start).toLower();
    const int encoding = declaration.indexOf("encoding");
    return encoding < 0 || declaration.indexOf("utf-8", encoding) > 0;
}

// The line of the first byte that is not part of well-formed UTF-8, or 0. The stream reader
// decodes the whole text before it reads it and so cannot say where such a byte stands.
qint64 lineOfBadUtf8(const QByteArray &bytes)
{
    const char *d = bytes.constData();
    const int n = bytes.size();
    qint64 line = 1;
    for (int p = 0; p < n; ++p) {
        const auto c = static_cast<unsigned char>(d[p]);
        if (c == '\n') {
            ++line;
        } else if (c >= 0x80) {
            const int length = utf8Length(d + p, n - p);
            // utf8Length also refuses U+FFFE and U+FFFF, which are well-formed UTF-8.
            const bool noncharacter = n - p >= 3 && c == 0xEF && static_cast<unsigned char>(d[p + 1]) == 0xBF
                && (static_cast<unsigned char>(d[p + 2]) & 0xFE) == 0xBE;
            if (length == 0 && !noncharacter)
                return line;
            // A noncharacter is three bytes; otherwise the whole valid sequence is skipped so that
            // its continuation bytes are not taken as leads.
            p += (length ? length : 3) - 1;
        }
    }
    return 0;
}

// Called for spans marked escaped, which the scanner marks only after referenceLength has accepted
// each '&' as a known entity or an allowed character reference ending in ';'. Example:
// "&lt;a&amp;b" becomes "<a&b".
QString decodeReferences(const QString &raw)
{
    QString out;
    out.reserve(raw.size());
    for (int i = 0; i < raw.size(); ++i) {
        if (raw.at(i) != QLatin1Char('&')) {
            out += raw.at(i);
            continue;
        }
        const int end = raw.indexOf(QLatin1Char(';'), i);
        const QStringRef name = raw.midRef(i + 1, end - i - 1);
        if (name == QLatin1String("amp"))
            out += QLatin1Char('&');
        else if (name == QLatin1String("lt"))
            out += QLatin1Char('<');
        else if (name == QLatin1String("gt"))
            out += QLatin1Char('>');
        else if (name == QLatin1String("quot"))
            out += QLatin1Char('"');
        else if (name == QLatin1String("apos"))
            out += QLatin1Char('\'');
        else {
            const bool hex = name.startsWith(QLatin1String("#x"));
            const uint code = name.mid(hex ? 2 : 1).toUInt(nullptr, hex ? 16 : 10);
            out += QString::fromUcs4(&code, 1);
        }
        // Resumes at the ';', which the loop's ++i then steps past.
        i = end;
    }
    return out;
}

} // namespace

// Leaves m_path and m_usedFullParser alone; load and parse set those themselves.
void XmlTree::clear()
{
    m_data.clear();
    m_nodes.clear();
    m_attributes.clear();
}

bool XmlTree::load(const QString &path)
{
    ReadError error;
    if (load(path, &error))
        return true;
    // A failure with a line is a parse failure; one without is logged as a read failure.
    qDebug() << (error.line > 0 ? "setcontent error..." : "open for read error...") << error.text();
    return false;
}

bool XmlTree::load(const QString &path, ReadError *error)
{
    return load(path, false, error);
}

bool XmlTree::loadIfPresent(const QString &path, ReadError *error)
{
    return load(path, true, error);
}

bool XmlTree::load(const QString &path, bool missingIsEmpty, ReadError *error)
{
    // The tree is cleared first, so after a failure it is empty.
    clear();
    m_path = path;
    QByteArray bytes;
    ReadError local;
    const BoundedFile::Outcome outcome = BoundedFile::read(path, maxFileSize, &bytes, &local);
    // Only with missingIsEmpty does a missing file succeed, leaving an empty tree with no root.
    if (outcome == BoundedFile::Outcome::Missing && missingIsEmpty)
        return true;
    if (outcome != BoundedFile::Outcome::Read) {
        if (error)
            *error = local;
        return false;
    }
    if (!parse(bytes, error)) {
        // parse leaves the error's path empty, so it is filled in here.
        if (error)
            error->path = path;
        return false;
    }
    return true;
}

bool XmlTree::parse(const QByteArray &bytes, ReadError *error)
{
    clear();
    // The scanner's spans point into m_data, so it keeps the bytes for as long as the tree holds
    // nodes.
    m_data = bytes;
    m_usedFullParser = false;
    if (scan())
        return true;
    // The scanner gives up on anything unusual, malformed or not; the full parser judges and
    // says where.
    m_nodes.clear();
    m_attributes.clear();
    m_usedFullParser = true;
    return parseWithStreamReader(error);
}

bool XmlTree::scan()
{
    const char *d = m_data.constData();
    const int n = m_data.size();
    int p = 0;
    // Our files spend about 60 bytes an element and 20 an attribute.
    m_nodes.reserve(n / 60 + 4);
    m_attributes.reserve(n / 20 + 8);
    auto skipSpace = [&] {
        while (p < n && isSpace(d[p]))
            ++p;
    };
    auto readName = [&](Span &span) {
        if (p >= n || !isNameStart(d[p]))
            return false;
        span.offset = p;
        while (p < n && isNameChar(d[p]))
            ++p;
        span.length = p - span.offset;
        // A name ending in a byte of a multi-byte character is left to the full parser.
        return p < n && (unsigned char)d[p] < 0x80;
    };

    // A UTF-8 byte-order mark is skipped; no span includes it.
    if (n >= 3 && (unsigned char)d[0] == 0xEF && (unsigned char)d[1] == 0xBB && (unsigned char)d[2] == 0xBF)
        p = 3;
    // A declaration is recognised only as "<?xml" followed by a blank; "<?xml-stylesheet" and the
    // like fall through and are refused below as processing instructions.
    if (n - p >= 5 && std::memcmp(d + p, "<?xml", 5) == 0 && n - p > 5 && isSpace(d[p + 5])) {
        const int end = m_data.indexOf("?>", p);
        if (end < 0)
            return false;
        // The declarations our files carry; any other (another encoding, standalone, unusual
        // spacing or quotes, or a malformed one) is the full parser's to judge.
        int first = p + 5;
        int last = end;
        while (first < last && isSpace(d[first]))
            ++first;
        while (last > first && isSpace(d[last - 1]))
            --last;
        const QByteArray declaration = QByteArray::fromRawData(d + first, last - first);
        if (declaration != "version=\"1.0\"" && declaration != "version=\"1.0\" encoding=\"UTF-8\""
            && declaration != "version=\"1.0\" encoding=\"utf-8\"")
            return false;
        p = end + 2;
    }
    skipSpace();

    OpenElements open; // element indices from the root down
    OpenElements lastChild; // last child of each open element
    bool rootDone = false;
    while (true) {
        skipSpace();
        // End of data is success only once the root has closed; a document with no element, or one
        // cut off inside it, goes to the full parser.
        if (p >= n)
            return rootDone;
        if (d[p] != '<' || rootDone || p + 1 >= n)
            return false; // text, or anything after the root: the full parser decides
        // Comments, CDATA, DOCTYPE and processing instructions are never handled here.
        if (d[p + 1] == '!' || d[p + 1] == '?')
            return false;
        if (d[p + 1] == '/') {
            p += 2;
            Span name;
            if (open.isEmpty() || !readName(name))
                return false;
            // An end tag must name the innermost open element, byte for byte.
            const Span &expected = m_nodes.at(open.last()).name;
            if (name.length != expected.length
                || std::memcmp(d + name.offset, d + expected.offset, size_t(name.length)) != 0)
                return false;
            skipSpace();
            if (p >= n || d[p] != '>')
                return false;
            ++p;
            open.removeLast();
            lastChild.removeLast();
            // Closing the outermost element completes the root; only blanks may follow it.
            rootDone = open.isEmpty();
            continue;
        }

        ++p;
        Node node;
        if (!readName(node.name))
            return false;
        node.firstAttribute = m_attributes.size();
        if (open.isEmpty() && !m_nodes.isEmpty())
            return false;
        // At maxDepth open elements the scanner stops, so the full parser is the one that reports
        // the depth error with its line.
        if (open.size() >= maxDepth)
            return false;
        // Linked before the append: linkNextNode takes m_nodes.size() as the new node's index,
        // which holds only until the node is appended below.
        const int index = linkNextNode(open, lastChild);
        bool selfClosing = false;
        while (true) {
            const int before = p;
            skipSpace();
            if (p >= n)
                return false;
            if (d[p] == '>') {
                ++p;
                break;
            }
            if (d[p] == '/') {
                if (p + 1 >= n || d[p + 1] != '>')
                    return false;
                p += 2;
                selfClosing = true;
                break;
            }
            // Blanks must separate the name from the first attribute and each attribute from the
            // next: "<a b='1'c='2'>" is refused since no blank precedes c.
            if (p == before)
                return false; // attributes must be separated by blanks
            Attribute attribute;
            if (!readName(attribute.name))
                return false;
            skipSpace();
            if (p >= n || d[p] != '=')
                return false;
            ++p;
            skipSpace();
            if (p >= n || (d[p] != '"' && d[p] != '\''))
                return false;
            const char quote = d[p++];
            attribute.value.offset = p;
            // The value ends at the first quote of the kind that opened it; a quote of the other
            // kind is part of the text.
            const char *close = static_cast<const char *>(std::memchr(d + p, quote, size_t(n - p)));
            if (!close)
                return false;
            const int end = int(close - d);
            for (; p < end; ++p) {
                const char c = d[p];
                if (c > '&' && c != '<')
                    continue;
                if (static_cast<unsigned char>(c) >= 0x80) {
                    // Malformed UTF-8 and characters XML forbids make the document malformed.
                    const int length = utf8Length(d + p, end - p);
                    if (length == 0)
                        return false;
                    p += length - 1;
                    continue;
                }
                if (c == '<' || static_cast<unsigned char>(c) < 0x20)
                    return false; // invalid, or blanks the full parser normalises
                if (c == '&') {
                    // The check may look one byte past the value, at the closing quote, but a
                    // reference must end before it; an accepted one marks the value for decoding
                    // and is skipped whole.
                    const int length = referenceLength(d + p, end - p + 1);
                    if (length == 0 || p + length > end)
                        return false;
                    attribute.value.escaped = true;
                    p += length - 1;
                }
            }
            if (p >= n)
                return false;
            attribute.value.length = p - attribute.value.offset;
            ++p;
            // A name repeated on one element is left to the full parser, which rejects it.
            for (int i = node.firstAttribute; i < m_attributes.size(); ++i) {
                const Span &other = m_attributes.at(i).name;
                if (other.length == attribute.name.length
                    && std::memcmp(d + other.offset, d + attribute.name.offset, size_t(other.length)) == 0)
                    return false;
            }
            m_attributes.append(attribute);
        }
        node.attributeCount = m_attributes.size() - node.firstAttribute;
        m_nodes.append(node);
        if (selfClosing) {
            // A self-closing element has no children, so it is never pushed onto the open lists;
            // at top level it is the whole root.
            rootDone = open.isEmpty();
        } else {
            open.append(index);
            lastChild.append(-1);
        }
    }
}

int XmlTree::linkNextNode(const OpenElements &open, OpenElements &lastChild)
{
    // The node about to be appended becomes the first child of the innermost open element, or
    // the next sibling of that element's last child.
    const int index = m_nodes.size();
    if (!open.isEmpty()) {
        if (lastChild.last() < 0)
            m_nodes[open.last()].firstChild = index;
        else
            m_nodes[lastChild.last()].nextSibling = index;
        // The next node linked at this level goes after this one as its next sibling.
        lastChild.last() = index;
    }
    return index;
}

// Appends the text's UTF-8 to m_data and returns where it landed; only the full parser uses it,
// since its decoded names and values no longer lie in the original bytes.
XmlTree::Span XmlTree::store(const QString &text)
{
    Span span;
    span.offset = m_data.size();
    m_data += text.toUtf8();
    span.length = m_data.size() - span.offset;
    return span;
}

bool XmlTree::parseWithStreamReader(ReadError *error)
{
    // The source is kept aside and m_data emptied, so that m_data holds only the stored copies.
    const QByteArray source = m_data;
    m_data.clear();
    QXmlStreamReader reader(source);
    // Without namespace processing, prefixed names such as "a:b" are kept as written.
    reader.setNamespaceProcessing(false);
    OpenElements open;
    OpenElements lastChild;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // With maxDepth elements open, a further start tag fails and the tree is emptied.
            if (open.size() >= maxDepth) {
                if (error)
                    *error = ReadError{QString(), reader.lineNumber(),
                        langText(QStringLiteral("readTooDeep")).arg(maxDepth)};
                clear();
                return false;
            }
            Node node;
            node.name = store(reader.qualifiedName().toString());
            node.firstAttribute = m_attributes.size();
            const QXmlStreamAttributes attributes = reader.attributes();
            for (const QXmlStreamAttribute &attribute : attributes)
                m_attributes.append(
                    {store(attribute.qualifiedName().toString()), store(attribute.value().toString())});
            node.attributeCount = attributes.size();
            const int index = linkNextNode(open, lastChild);
            m_nodes.append(node);
            open.append(index);
            lastChild.append(-1);
        } else if (token == QXmlStreamReader::EndElement) {
            open.removeLast();
            lastChild.removeLast();
        }
    }
    if (reader.hasError() || m_nodes.isEmpty()) {
        const qint64 badUtf8 = reader.hasError() && declaresUtf8(source) ? lineOfBadUtf8(source) : 0;
        if (error && badUtf8 > 0) {
            *error = ReadError{QString(), badUtf8, langText(QStringLiteral("readMalformed")).arg(reader.errorString())};
        } else if (error) {
            *error = reader.hasError()
                ? ReadError{QString(), reader.lineNumber(),
                    langText(QStringLiteral("readMalformed")).arg(reader.errorString())}
                : ReadError{QString(), 0, langText(QStringLiteral("readNoRoot"))};
        }
        // Every failure leaves an empty tree.
        clear();
        return false;
    }
    return true;
}

ReadError XmlTree::errorAt(const XmlNode &node, const QString &reason) const
{
    // The line is 1 plus the newlines before the element's name, so a name on the third line gives
    // 3; after the full parser it stays 0.
    ReadError error{m_path, 0, reason};
    // The full parser's spans point into copies, not into the file.
    if (!m_usedFullParser && !node.isNull() && node.index() < m_nodes.size()) {
        const int offset = m_nodes.at(node.index()).name.offset;
        error.line = 1 + std::count(m_data.constBegin(), m_data.constBegin() + offset, '\n');
    }
    return error;
}

QByteArray XmlTree::bytes(const Span &span) const
{
    // No copy is made: the result shares m_data's bytes and is valid only until the tree is
    // cleared or loaded again.
    return QByteArray::fromRawData(m_data.constData() + span.offset, span.length);
}

QString XmlTree::text(const Span &span) const
{
    const char *start = m_data.constData() + span.offset;
    QString raw = QString::fromUtf8(start, span.length);
    // fromUtf8 drops a leading byte order mark, but inside a document it is an ordinary character
    // of the value and the stream reader keeps it.
    if (span.length >= 3 && std::memcmp(start, "\xEF\xBB\xBF", 3) == 0)
        raw.prepend(QChar(0xFEFF));
    // Only escaped spans are decoded; the others are already the value's text.
    return span.escaped ? decodeReferences(raw) : raw;
}

QByteArray XmlTree::utf8(const Span &span) const
{
    // Unescaped spans are the value's bytes as they stand, so they need no round trip through
    // QString.
    return span.escaped ? text(span).toUtf8() : bytes(span);
}

bool XmlTree::nameIs(const Span &span, const char *name) const
{
    const size_t length = std::strlen(name);
    return size_t(span.length) == length && std::memcmp(m_data.constData() + span.offset, name, length) == 0;
}

// Scans the node's own attributes in order and returns the first match; the first-byte test
// rejects most names before memcmp.
const XmlTree::Attribute *XmlTree::findAttribute(int node, const char *name) const
{
    const Node &element = m_nodes.at(node);
    const int length = int(std::strlen(name));
    const char *data = m_data.constData();
    const Attribute *attribute = m_attributes.constData() + element.firstAttribute;
    for (const Attribute *end = attribute + element.attributeCount; attribute != end; ++attribute) {
        if (attribute->name.length == length && data[attribute->name.offset] == name[0]
            && std::memcmp(data + attribute->name.offset, name, size_t(length)) == 0)
            return attribute;
    }
    return nullptr;
}

QString XmlNode::tagName() const
{
    return isNull() ? QString() : m_tree->text(m_tree->m_nodes.at(m_index).name);
}

bool XmlNode::hasTagName(const char *name) const
{
    return !isNull() && m_tree->nameIs(m_tree->m_nodes.at(m_index).name, name);
}

bool XmlNode::hasAttribute(const char *name) const
{
    return !isNull() && m_tree->findAttribute(m_index, name);
}

QString XmlNode::attribute(const char *name) const
{
    const XmlTree::Attribute *found = isNull() ? nullptr : m_tree->findAttribute(m_index, name);
    return found ? m_tree->text(found->value) : QString();
}

int XmlNode::intAttribute(const char *name) const
{
    const XmlTree::Attribute *found = isNull() ? nullptr : m_tree->findAttribute(m_index, name);
    if (!found)
        return 0;
    bool ok = false;
    int value = 0;
    // Escaped values are decoded and read with QString::toInt; plain ones go straight to parseInt,
    // which follows the same rules, so either way a malformed value gives 0.
    if (found->value.escaped) {
        value = m_tree->text(found->value).toInt(&ok, 10);
    } else {
        value = parseInt(m_tree->m_data.constData() + found->value.offset, found->value.length, &ok);
    }
    return ok ? value : 0;
}

QColor XmlNode::colorAttribute(const char *name) const
{
    const XmlTree::Attribute *found = isNull() ? nullptr : m_tree->findAttribute(m_index, name);
    // A missing attribute passes empty text, which colorFromText turns into white.
    return colorFromText(found ? m_tree->utf8(found->value) : QByteArray());
}

QPoint XmlNode::pointAttribute(const char *name) const
{
    const XmlTree::Attribute *found = isNull() ? nullptr : m_tree->findAttribute(m_index, name);
    // A missing attribute passes empty text, which pointFromText turns into (0,0).
    return pointFromText(found ? m_tree->utf8(found->value) : QByteArray());
}

// Walks the sibling chain from index until a name matches or the chain ends at a negative index; a
// null name matches the first element.
XmlNode XmlNode::elementFrom(int index, const char *name) const
{
    for (int i = index; i >= 0; i = m_tree->m_nodes.at(i).nextSibling) {
        if (!name || m_tree->nameIs(m_tree->m_nodes.at(i).name, name))
            return XmlNode(m_tree, i);
    }
    return {};
}

XmlNode XmlNode::firstChildElement(const char *name) const
{
    // A null node gives a null node, so navigation from a missing element stays null instead of
    // failing.
    return isNull() ? XmlNode() : elementFrom(m_tree->m_nodes.at(m_index).firstChild, name);
}

XmlNode XmlNode::nextSiblingElement(const char *name) const
{
    return isNull() ? XmlNode() : elementFrom(m_tree->m_nodes.at(m_index).nextSibling, name);
}

QColor colorFromText(const QByteArray &text)
{
    const QVarLengthArray<int, 4> parts = parseIntList(text);
    // Only the first three parts are used: "10,20,30,40" gives (10,20,30), while "10,20" or empty
    // text gives white.
    if (parts.size() < 3)
        return QColor(255, 255, 255);
    return QColor(parts[0], parts[1], parts[2]);
}

QPoint pointFromText(const QByteArray &text)
{
    const QVarLengthArray<int, 4> parts = parseIntList(text);
    // Only the first two parts are used: "3,4,5" gives (3,4), while "3" or empty text gives (0,0).
    if (parts.size() < 2)
        return QPoint(0, 0);
    return QPoint(parts[0], parts[1]);
}

bool XmlChecker::fail(const XmlNode &node, const QString &reason)
{
    // Only the first failure is written to the error, so the message names the first problem in
    // reading order; the flag stays set and every later check returns false at once.
    if (!m_failed && m_error)
        *m_error = m_tree.errorAt(node, reason);
    m_failed = true;
    return false;
}

QString XmlChecker::plainName(const QString &name)
{
    // Gives a name that name() accepts: cut to maxNameLength UTF-16 units and with control
    // characters turned into spaces.
    QString plain = name.left(maxNameLength);
    // A surrogate pair cut in half would not survive the UTF-8 of the file.
    if (!plain.isEmpty() && QChar(plain.back()).isHighSurrogate())
        plain.chop(1);
    for (QChar &c : plain) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    return plain;
}

bool XmlChecker::name(const XmlNode &node, const QString &name)
{
    if (m_failed)
        return false;
    // The length counts UTF-16 units, as plainName cuts them.
    if (name.size() > maxNameLength)
        return fail(node, langText(QStringLiteral("readNameTooLong")).arg(maxNameLength));
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control)
            return fail(node, langText(QStringLiteral("readBadName")));
    }
    return true;
}

bool XmlChecker::count(const XmlNode &node, int count, int limit)
{
    if (m_failed)
        return false;
    // count is the running number including this element: with limit 1000, the 1000th passes and
    // the 1001st fails.
    if (count > limit)
        return fail(node, langText(QStringLiteral("readTooMany")).arg(limit).arg(node.tagName()));
    return true;
}

bool XmlChecker::unique(const XmlNode &node, int id, QSet<int> &seen)
{
    if (m_failed)
        return false;
    // A set that does not grow on insert already held the id.
    const int before = seen.size();
    seen.insert(id);
    if (seen.size() == before)
        return fail(node, langText(QStringLiteral("readDuplicate")).arg(id).arg(node.tagName()));
    return true;
}
