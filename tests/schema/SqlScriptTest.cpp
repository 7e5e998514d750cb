// The splitter that feeds the creation scripts to the server statement by
// statement.

#include "tools/setup/SqlScript.h"

#include <QFile>
#include <QTest>

using setup::SqlScript;

// Qt Test runs each private slot as a test. A slot ending in _data supplies rows, and its
// same-named slot reads them with QFETCH, once per row.
class SqlScriptTest : public QObject
{
    Q_OBJECT

private slots:
    void split_data();
    void split();
    void lineNumbers();
    void unterminated_data();
    void unterminated();
    void projectScripts_data();
    void projectScripts();
};

void SqlScriptTest::split_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("statements");

    // Each row pairs a script with the statements expected back, trimmed and without their
    // terminators.
    QTest::newRow("plain") << "CREATE TABLE A (ID INTEGER);\nCREATE TABLE B (ID INTEGER);"
                           << QStringList{"CREATE TABLE A (ID INTEGER)",
                                          "CREATE TABLE B (ID INTEGER)"};
    QTest::newRow("last without terminator") << "SELECT 1 FROM X;  SELECT 2 FROM Y  "
                                             << QStringList{"SELECT 1 FROM X", "SELECT 2 FROM Y"};
    // A doubled quote inside a literal stays in the literal, so 'it''s; ok' is one string and
    // neither semicolon ends the statement.
    QTest::newRow("terminator in a literal")
        << "INSERT INTO T VALUES ('a;b', 'it''s; ok');"
        << QStringList{"INSERT INTO T VALUES ('a;b', 'it''s; ok')"};
    QTest::newRow("terminator in a quoted name")
        << "SELECT \"A;B\" FROM T;" << QStringList{"SELECT \"A;B\" FROM T"};
    // Comments before a statement and after its terminator are dropped. A comment inside it, here
    // "-- e;", is kept in its text, and its semicolon does not split.
    QTest::newRow("comments")
        << "-- a; b\n/* c; d */ SELECT 1 -- e;\n FROM T; /* trailing; */ -- end"
        << QStringList{"SELECT 1 -- e;\n FROM T"};
    QTest::newRow("empty statements")
        << ";;\n ; SELECT 1 FROM T;;" << QStringList{"SELECT 1 FROM T"};
    // After SET TERM ^ the semicolons inside BEGIN...END no longer split. SET TERM itself is never
    // returned, and SET TERM ; ^ restores the semicolon for COMMIT.
    QTest::newRow("set term") << "CREATE TABLE T (ID INTEGER);\nSET TERM ^ ;\nCREATE TRIGGER X FOR "
                                 "T AS BEGIN NEW.ID = 1; END^\n"
                                 "CREATE PROCEDURE P AS BEGIN EXIT; END^\nSET TERM ; ^\nCOMMIT;"
                              << QStringList{"CREATE TABLE T (ID INTEGER)",
                                             "CREATE TRIGGER X FOR T AS BEGIN NEW.ID = 1; END",
                                             "CREATE PROCEDURE P AS BEGIN EXIT; END", "COMMIT"};
    // The terminator may be more than one character, and the command is matched in any case.
    QTest::newRow("set term in lower case, two characters")
        << "set term !! ;\nSELECT ';' FROM T!!\nset term ; !!\nSELECT 2 FROM T;"
        << QStringList{"SELECT ';' FROM T", "SELECT 2 FROM T"};
    // Letters outside Latin-1 inside a literal must not disturb the scanning.
    QTest::newRow("turkish text") << "INSERT INTO T VALUES ('DEVİR; Çığ');"
                                  << QStringList{"INSERT INTO T VALUES ('DEVİR; Çığ')"};
    // A script of only comments yields no statements, not one empty statement.
    QTest::newRow("only comments") << "/* nothing */\n-- here\n" << QStringList{};
}

void SqlScriptTest::split()
{
    QFETCH(QString, script);
    QFETCH(QStringList, statements);
    QStringList found;
    // Only the sql text is compared here; line numbers are checked in lineNumbers.
    for (const auto& s : SqlScript::split(script))
        found << s.sql;
    QCOMPARE(found, statements);
}

void SqlScriptTest::lineNumbers()
{
    const auto s = SqlScript::split(
        QStringLiteral("-- head\n\nSELECT 1\nFROM T;\n/* x\n y */\nSELECT 2 FROM T;"));
    QCOMPARE(s.size(), 2);
    QCOMPARE(s[0].line, 3);
    QCOMPARE(s[1].line, 7);
}

void SqlScriptTest::unterminated_data()
{
    QTest::addColumn<QString>("script");
    QTest::newRow("literal") << "SELECT 'abc FROM T;";
    QTest::newRow("quoted name") << "SELECT \"abc FROM T;";
    // An unterminated literal, quoted name or comment must throw std::runtime_error rather than be
    // taken as text.
    QTest::newRow("comment") << "SELECT 1 FROM T; /* no end";
}

void SqlScriptTest::unterminated()
{
    QFETCH(QString, script);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, SqlScript::split(script));
}

void SqlScriptTest::projectScripts_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("triggersAndProcedures");
    QTest::newRow("company") << "schema/company.sql" << 0;
    // The second column is the number of trigger and procedure statements expected in each script.
    QTest::newRow("data") << "schema/data.sql" << 5;
}

// The real scripts split into whole statements: no SET TERM left over, and
// every trigger and procedure in one piece.
void SqlScriptTest::projectScripts()
{
    QFETCH(QString, file);
    QFETCH(int, triggersAndProcedures);
    // The scripts are found under the directory named by an environment variable, so the test
    // needs it set when it runs.
    QFile f(qEnvironmentVariable("VANTIRO_SOURCE_DIR") + u'/' + file);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
    const auto statements = SqlScript::split(QString::fromUtf8(f.readAll()));
    QVERIFY(!statements.isEmpty());
    int bodies = 0;
    for (const auto& s : statements) {
        // A SET TERM inside a statement would mean the splitter passed the command through instead
        // of consuming it.
        QVERIFY2(!s.sql.contains(QLatin1String("SET TERM"), Qt::CaseInsensitive),
                 qPrintable(s.sql));
        QVERIFY2(!s.sql.startsWith(QLatin1String("/*")) && !s.sql.startsWith(QLatin1String("--")),
                 qPrintable(s.sql));
        if (s.sql.startsWith(QLatin1String("CREATE TRIGGER")) ||
            s.sql.startsWith(QLatin1String("CREATE PROCEDURE"))) {
            ++bodies;
            // A trigger or procedure cut at an inner semicolon would not end with END.
            QVERIFY2(s.sql.endsWith(QLatin1String("END")), qPrintable(s.sql));
        }
    }
    QCOMPARE(bodies, triggersAndProcedures);
}

QTEST_GUILESS_MAIN(SqlScriptTest)
#include "SqlScriptTest.moc"
