// Replays the fuzzers' seed corpus, the inputs that once crashed a reader
// among them, through the same targets the fuzzers run, so that every build
// keeps them fixed. Fuzzing itself (scripts/fuzz.sh) is not part of the
// suite: it runs for a set time, and the suite runs no timed work.
#include "fuzz/FuzzTargets.h"

#include <QDir>
#include <QFile>
#include <QTest>

class FuzzCorpusTest : public QObject
{
    Q_OBJECT

private slots:
    void everyTargetHasSeeds_data();
    void everyTargetHasSeeds();
    void replay_data();
    void replay();
};

namespace {

QDir corpusOf(const char* target)
{
    return QDir(QStringLiteral(FUZZ_CORPUS_DIR "/") + QString::fromLatin1(target));
}

QStringList filesOf(const QDir& dir)
{
    return dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

void FuzzCorpusTest::everyTargetHasSeeds_data()
{
    QTest::addColumn<QString>("folder");
    for (const fuzz::Target& target : fuzz::targets())
        QTest::newRow(target.name) << corpusOf(target.name).path();
}

void FuzzCorpusTest::everyTargetHasSeeds()
{
    QFETCH(QString, folder);
    QVERIFY2(!filesOf(QDir(folder)).isEmpty(), qPrintable(folder));
}

void FuzzCorpusTest::replay_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("path");
    const auto& targets = fuzz::targets();
    for (int t = 0; t < int(targets.size()); ++t) {
        const QDir dir = corpusOf(targets[std::size_t(t)].name);
        for (const QString& file : filesOf(dir))
            QTest::addRow("%s/%s", targets[std::size_t(t)].name, qPrintable(file))
                << t << dir.filePath(file);
    }
}

// A target aborts on a broken promise and the sanitizer builds stop on a
// fault, so a row that comes back has passed.
void FuzzCorpusTest::replay()
{
    QFETCH(int, target);
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
    const QByteArray bytes = file.readAll();
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    QCOMPARE(fuzz::targets()[std::size_t(target)].entry(data, std::size_t(bytes.size())), 0);
}

// The report layout target needs fonts, so a QGuiApplication.
QTEST_MAIN(FuzzCorpusTest)
#include "tst_fuzzcorpus.moc"
