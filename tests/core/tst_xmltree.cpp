/*
 * Checks the project's XML reader, XmlTree and the nodes it returns, against Qt's DOM and against
 * the rules of well-formed XML. Each well-formed document is parsed by both. Both trees are
 * rendered into the same canonical text, so one string comparison covers tag names, the listed
 * attributes and element order. The test also checks whether the reader reported using its full
 * parser. Malformed documents must fail and leave a null root whose lookups still answer null or
 * 0. Other cases cover values written by XmlElement and the int, colour and point readers of
 * attribute values.
 */
#include "model/xmlelement.h"
#include "model/xmltree.h"

#include <QDomDocument>
#include <QtTest>

namespace {

// A canonical text of a tree, for comparing our reader with Qt's DOM.
QString describe(const XmlNode &node, const QStringList &attributeNames)
{
    // Writes tag(name=value;...) then each child's rendering, then a closing '/', so nesting shows
    // in the text: <r a="1"><c/></r> becomes r(a=1;)c()//. Only the names in attributeNames are
    // looked at, in their listed order, so attribute order in the source never matters.
    QString out = node.tagName() + QLatin1Char('(');
    for (const QString &name : attributeNames) {
        // The reader's lookups take a C string, so each name is turned into UTF-8 and kept in key
        // for both calls.
        const QByteArray key = name.toUtf8();
        if (node.hasAttribute(key.constData()))
            out += name + QLatin1Char('=') + node.attribute(key.constData()) + QLatin1Char(';');
    }
    out += QLatin1Char(')');
    // Only element children are walked, so text, comments, CDATA and processing instructions never
    // appear in the rendering.
    for (XmlNode child = node.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        out += describe(child, attributeNames);
    return out + QLatin1Char('/');
}

// Same rendering from Qt's DOM, so when both trees agree the two strings match character for
// character.
QString describe(const QDomElement &element, const QStringList &attributeNames)
{
    QString out = element.tagName() + QLatin1Char('(');
    for (const QString &name : attributeNames) {
        if (element.hasAttribute(name))
            out += name + QLatin1Char('=') + element.attribute(name) + QLatin1Char(';');
    }
    out += QLatin1Char(')');
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        out += describe(child, attributeNames);
    return out + QLatin1Char('/');
}

// A prefixed name and a non-ASCII name are listed so the rows that use them compare values, not
// just tag names.
const QStringList names = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("index"), QStringLiteral("x:y"),
                           QStringLiteral("名")};

} // namespace

class TestXmlTree : public QObject
{
    Q_OBJECT

private slots:
    // Rows marked false hold something beyond the plain form: comments, text, CDATA, a processing
    // instruction, a standalone declaration, a prefixed name or non-ASCII names.
    void readsLikeTheDom_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<bool>("plainForm"); // our own writer's form: read without the full parser

        QTest::newRow("declaration, nesting, self-closing")
            << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r a=\"1\">\n    <c b='2'/>\n    <d><e/></d>\n</r>\n")
            << true;
        // The leading bytes are a UTF-8 byte-order mark with no declaration after it; the reader
        // must skip it before the root.
        QTest::newRow("byte-order mark and no declaration") << QByteArray("\xEF\xBB\xBF<r a=\"x\"/>") << true;
        // Predefined entities and decimal and hexadecimal character references must decode exactly
        // as the DOM decodes them.
        QTest::newRow("references") << QByteArray("<r a=\"&amp;&lt;&gt;&quot;&apos;&#65;&#x4e2d;\"/>") << true;
        QTest::newRow("raw > and unicode value") << QByteArray("<r a=\"1>0 宏\"/>") << true;
        QTest::newRow("blanks around =") << QByteArray("<r a = \"1\" b\t=\n'2' ></r >") << true;
        QTest::newRow("comment") << QByteArray("<!-- c --><r><!-- d --><c a=\"1\"/></r>") << false;
        QTest::newRow("text content") << QByteArray("<r>text<c a=\"1\"/>more</r>") << false;
        QTest::newRow("non-ASCII names") << QByteArray("<名 名=\"1\"><c/></名>") << false;
        QTest::newRow("prefixed name") << QByteArray("<r x:y=\"1\"/>") << false;
        QTest::newRow("declaration with standalone")
            << QByteArray("<?xml version=\"1.0\" standalone=\"yes\"?><r a=\"1\"/>") << false;
        QTest::newRow("CDATA and processing instruction")
            << QByteArray("<r><![CDATA[<x>]]><?pi data?><c index=\"3\"/></r>") << false;
    }

    void readsLikeTheDom()
    {
        QFETCH(QByteArray, document);
        QFETCH(bool, plainForm);
        // A failed QVERIFY returns at once, so a document the reader refuses never reaches the
        // comparison.
        XmlTree tree;
        QVERIFY(tree.parse(document));
        QCOMPARE(tree.usedFullParser(), !plainForm);
        QDomDocument dom;
        QVERIFY(dom.setContent(document));
        QCOMPARE(describe(tree.root(), names), describe(dom.documentElement(), names));
    }

    void literalLineBreaksInValuesBecomeBlanks()
    {
        // As XML prescribes; our writer never produces them (it writes "&#xa;"), and Qt's DOM
        // would keep them.
        XmlTree tree;
        // Attribute a holds a real newline, which sends the reader to its full parser; b holds a
        // character reference, which must stay a newline.
        QVERIFY(tree.parse("<r a=\"1\n2\" b=\"3&#xa;4\"/>"));
        QVERIFY(tree.usedFullParser());
        QCOMPARE(tree.root().attribute("a"), QStringLiteral("1 2"));
        QCOMPARE(tree.root().attribute("b"), QStringLiteral("3\n4"));
    }

    void byteOrderMarkInsideAValueIsKept()
    {
        // Only a mark before the root is the file's; inside a value it is a character like any other.
        XmlTree tree;
        // The same three bytes are dropped before the root but decode to U+FEFF inside the value.
        // The literal is split so the hex escape ends before the digits 240.
        QVERIFY(tree.parse("\xEF\xBB\xBF<r a=\"\xEF\xBB\xBF" "240\"/>"));
        QCOMPARE(tree.root().attribute("a"), QString(QChar(0xFEFF)) + QStringLiteral("240"));
    }

    void rejectsWhatIsNotWellFormed_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("unclosed") << QByteArray("<r><c>");
        QTest::newRow("mismatched end") << QByteArray("<r><c></r></c>");
        QTest::newRow("two roots") << QByteArray("<r/><s/>");
        QTest::newRow("duplicate attribute") << QByteArray("<r a=\"1\" a=\"2\"/>");
        QTest::newRow("unknown entity") << QByteArray("<r a=\"&nbsp;\"/>");
        QTest::newRow("< in value") << QByteArray("<r a=\"<\"/>");
        QTest::newRow("unquoted value") << QByteArray("<r a=1/>");
        QTest::newRow("attributes run together") << QByteArray("<r a=\"1\"b=\"2\"/>");
        QTest::newRow("truncated value") << QByteArray("<r a=\"1");
        QTest::newRow("not xml") << QByteArray("hello");
        // Malformed in ways the plain-form reader once let through.
        QTest::newRow("declaration without version") << QByteArray("<?xml ?><r/>");
        QTest::newRow("control character in value") << QByteArray("<r a=\"\x01\"/>");
        // The length is passed because the literal holds a zero byte; counted as a C string it
        // would stop at that byte.
        QTest::newRow("NUL in value") << QByteArray("<r a=\"x\0y\"/>", 13);
        QTest::newRow("reference to NUL") << QByteArray("<r a=\"&#0;\"/>");
        QTest::newRow("reference to a surrogate") << QByteArray("<r a=\"&#xD800;\"/>");
        // 4294967361 is 2^32 + 65, so a reader that wrapped the number at 32 bits would see a
        // valid character here.
        QTest::newRow("reference beyond Unicode") << QByteArray("<r a=\"&#4294967361;\"/>");
        QTest::newRow("malformed UTF-8") << QByteArray("<r a=\"\xFF\"/>");
        QTest::newRow("UTF-8 of a surrogate") << QByteArray("<r a=\"\xED\xA0\x80\"/>");
        QTest::newRow("name of a colon") << QByteArray("<r><:/></r>");
    }

    void rejectsWhatIsNotWellFormed()
    {
        QFETCH(QByteArray, document);
        XmlTree tree;
        // Lookups on the null root must still be callable: the child lookup gives null and
        // intAttribute gives 0.
        QVERIFY(!tree.parse(document));
        QVERIFY(tree.root().isNull());
        QVERIFY(tree.root().firstChildElement("c").isNull());
        QCOMPARE(tree.root().intAttribute("a"), 0);
    }

    void writtenTextAlwaysReadsBack()
    {
        // A name can hold anything a user types or pastes; characters no XML file can hold are
        // left out rather than making the whole file unreadable.
        const uint smileyCode = 0x1F600;
        const QString smiley = QString::fromUcs4(&smileyCode, 1);
        // Tab, CJK and the character beyond the BMP are allowed in XML; NUL, ESC, U+FFFF and the
        // lone surrogate are not, so only the first group survives, in order.
        const QString typed = QStringLiteral("a\tb") + QChar(0) + QChar(0x1B) + QStringLiteral("宏")
            + QChar(0xFFFF) + QChar(0xD800) + QStringLiteral("z") + smiley;
        XmlElement root("r");
        root.setAttribute("name", typed);
        XmlTree tree;
        // XmlElement writes the document and XmlTree reads it back, so both ends are checked
        // together.
        QVERIFY(tree.parse(root.toDocument()));
        QCOMPARE(tree.root().attribute("name"), QStringLiteral("a\tb宏z") + smiley);
    }

    // One value is read three ways. A number is the whole value; a colour needs three comma parts
    // and is white otherwise; a point takes the first two parts of two or more, else (0,0). A part
    // that does not parse reads 0 alone, as in x,5,6.
    void numbersColoursAndPoints_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("number");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QPoint>("point");
        QTest::newRow("plain") << QByteArray("12") << 12 << QColor(255, 255, 255) << QPoint(0, 0);
        QTest::newRow("negative, blanks") << QByteArray(" -7 ") << -7 << QColor(255, 255, 255) << QPoint(0, 0);
        QTest::newRow("colour") << QByteArray("1,2,3") << 0 << QColor(1, 2, 3) << QPoint(1, 2);
        QTest::newRow("two parts") << QByteArray("10,20") << 0 << QColor(255, 255, 255) << QPoint(10, 20);
        QTest::newRow("bad part reads 0") << QByteArray("x,5,6") << 0 << QColor(0, 5, 6) << QPoint(0, 5);
        // Eleven digits do not fit an int, so the number reads 0, not a wrapped value.
        QTest::newRow("overflow") << QByteArray("99999999999") << 0 << QColor(255, 255, 255) << QPoint(0, 0);
        // References are decoded before the number is read, so this value reads 12.
        QTest::newRow("referenced digits") << QByteArray("&#49;&#50;") << 12 << QColor(255, 255, 255)
                                           << QPoint(0, 0);
    }

    void numbersColoursAndPoints()
    {
        QFETCH(QByteArray, value);
        XmlTree tree;
        // The value is pasted unescaped into the attribute, so rows may carry references or blanks
        // for the parser to handle.
        QVERIFY(tree.parse("<r v=\"" + value + "\"/>"));
        QTEST(tree.root().intAttribute("v"), "number");
        QTEST(tree.root().colorAttribute("v"), "colour");
        QTEST(tree.root().pointAttribute("v"), "point");
        // A missing attribute gives the same white as an unreadable one.
        QCOMPARE(tree.root().colorAttribute("missing"), QColor(255, 255, 255));
    }
};

QTEST_GUILESS_MAIN(TestXmlTree)
#include "tst_xmltree.moc"
