/*
 * A chooser for report definitions (*.fr3) made of a place box listing file-system roots and home,
 * a folder tree under the chosen place that is read only as folders are opened, and a sorted list
 * of the folder's files. setFolder is the central step: it settles on an existing folder, picks
 * the place that holds it, walks the tree down to it and refills the file list. Choosing a place
 * leads there, and clicking in the tree refills the files directly. Tasarla and Yazdır hand the
 * selected file to the report runner, first binding the label queue and the settings when the
 * dialog is in Labels mode.
 */
#include "reports/ReportFileDialog.h"

#include "core/ProgramPaths.h"
#include "data/DataModules.h"
#include "report-ui/ReportRunner.h"
#include "ui/CommandButton.h"
#include "ui/Prompts.h"

#include <QAbstractItemView>
#include <QCollator>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace reports {

namespace {

// Item data roles on column 0: the folder's full cleaned path, and whether its sub-folders have
// been read yet.
constexpr int PathRole = Qt::UserRole;
constexpr int FilledRole = Qt::UserRole + 1;

QString cleanPath(const QString& path)
{
    // Paths are made absolute and cleaned the same way everywhere, so they can be compared as
    // plain strings.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Whether `path` is `place` or lies under it.
bool isUnder(const QString& path, const QString& place)
{
    if (path == place)
        return true;
    // The slash is added so that "/home/ab" does not count as lying under "/home/a"; a root such
    // as "/" already ends in one.
    const QString prefix = place.endsWith(QLatin1Char('/')) ? place : place + QLatin1Char('/');
    return path.startsWith(prefix);
}

} // namespace

ReportFileDialog::ReportFileDialog(Mode mode, const QString& startFolder, QWidget* parent)
    : QDialog(parent), m_mode(mode)
{
    setObjectName(QStringLiteral("reportFileDialog"));
    // Only Labels mode gets a binder; in Reports mode nothing is bound before designing or
    // previewing.
    if (mode == Mode::Labels)
        m_binder = &ReportFileDialog::bindLabelQueue;
    buildUi();
    fillPlaces();
    // An empty start folder falls back to the mode's default one.
    setFolder(startFolder.isEmpty() ? defaultFolder(mode) : startFolder);
}

QWidget* ReportFileDialog::create(QWidget* parent)
{
    return new ReportFileDialog(Mode::Reports, QString(), parent);
}

QString ReportFileDialog::defaultFolder(Mode mode)
{
    const QString base = core::ProgramPaths::reportDir();
    // Labels mode uses the report directory's path with "Barkod" appended.
    return mode == Mode::Labels ? base + QStringLiteral("Barkod") : base;
}

void ReportFileDialog::buildUi()
{
    setWindowTitle(QStringLiteral("Çıktı Tasarla"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    noteLabel = new QLabel(
        QStringLiteral("Çıktı tasarımları ve yeni  etiket tasarımları için iletişim kurunuz."),
        this);
    noteLabel->setObjectName(QStringLiteral("noteLabel"));
    noteLabel->setWordWrap(true);

    placeBox = new QComboBox(this);
    placeBox->setObjectName(QStringLiteral("placeBox"));
    folderTree = new QTreeWidget(this);
    folderTree->setObjectName(QStringLiteral("folderTree"));
    folderTree->setHeaderHidden(true);
    folderTree->setColumnCount(1);
    folderTree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    folderTree->header()->setStretchLastSection(false);
    fileList = new QListWidget(this);
    fileList->setObjectName(QStringLiteral("fileList"));

    designButton = ui::commandButton(QStringLiteral(" &Tasarla"), "designButton", this);
    designButton->setAccessibleName(QStringLiteral("Tasarla"));
    printButton = ui::commandButton(QStringLiteral("&Yazdır"), "printButton", this);
    printButton->setAccessibleName(QStringLiteral("Yazdır"));
    closeButton = ui::commandButton(QStringLiteral("&Kapat"), "closeButton", this);
    closeButton->setAccessibleName(QStringLiteral("Kapat"));

    auto* placeLabel = new QLabel(QStringLiteral("Sürücü :"), this);
    placeLabel->setBuddy(placeBox);
    placeBox->view()->setAccessibleName(placeLabel->text());
    auto* folderLabel = new QLabel(QStringLiteral("Klasörler :"), this);
    folderLabel->setBuddy(folderTree);
    folderTree->setAccessibleName(folderLabel->text());
    auto* fileLabel = new QLabel(QStringLiteral("Rapor Dosyaları :"), this);
    fileLabel->setBuddy(fileList);
    fileList->setAccessibleName(fileLabel->text());

    auto* left = new QVBoxLayout;
    left->addWidget(placeLabel);
    left->addWidget(placeBox);
    left->addWidget(folderLabel);
    left->addWidget(folderTree, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(fileLabel);
    right->addWidget(fileList, 1);
    auto* middle = new QHBoxLayout;
    middle->addLayout(left, 3);
    middle->addLayout(right, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(designButton);
    buttons->addWidget(printButton);
    buttons->addWidget(closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(noteLabel);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);
    resize(640, 440);

    // activated is emitted only for the user's own choice, so setCurrentIndex inside setFolder
    // does not loop back here.
    connect(placeBox, &QComboBox::activated, this, &ReportFileDialog::showPlace);
    connect(folderTree, &QTreeWidget::itemExpanded, this, &ReportFileDialog::fillChildren);
    // Moves the user makes in the tree change the folder; moves made by setFolder itself are
    // ignored through m_settingFolder, since setFolder sets the folder and the files on its own.
    connect(folderTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (m_settingFolder || !item)
            return;
        m_folder = item->data(0, PathRole).toString();
        fillFiles();
    });
    connect(designButton, &QPushButton::clicked, this, &ReportFileDialog::design);
    connect(printButton, &QPushButton::clicked, this, &ReportFileDialog::preview);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

void ReportFileDialog::fillPlaces()
{
    // No drive letters here: the file-system roots and the user's home.
    placeBox->clear();
    // Each root is stored cleaned as item data and shown with native separators.
    for (const QFileInfo& root : QDir::drives()) {
        const QString path = cleanPath(root.absoluteFilePath());
        placeBox->addItem(QDir::toNativeSeparators(path), path);
    }
    const QString home = cleanPath(QDir::homePath());
    // Home is added only when it is not already one of the roots.
    if (placeBox->findData(home) < 0)
        placeBox->addItem(QDir::toNativeSeparators(home), home);
}

void ReportFileDialog::showPlace(int index)
{
    // A negative index means no item and is ignored.
    if (index >= 0)
        setFolder(placeBox->itemData(index).toString());
}

QTreeWidgetItem* ReportFileDialog::addFolderItem(QTreeWidgetItem* parent, const QString& path,
                                                 const QString& caption)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(folderTree);
    item->setText(0, caption);
    item->setData(0, PathRole, path);
    item->setData(0, FilledRole, false);
    // An unread folder always shows an expand arrow, since its sub-folders are unknown until
    // fillChildren runs.
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return item;
}

void ReportFileDialog::fillChildren(QTreeWidgetItem* item)
{
    // Folders are read when they are opened, so a deep disk costs nothing.
    if (!item || item->data(0, FilledRole).toBool())
        return;
    // Marked before reading, so a folder is listed at most once, even when it is opened again.
    item->setData(0, FilledRole, true);
    const QDir dir(item->data(0, PathRole).toString());
    const QStringList names =
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names)
        addFolderItem(item, cleanPath(dir.filePath(name)), name);
    // A folder found to have no sub-folders loses its arrow.
    if (names.isEmpty())
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
}

void ReportFileDialog::setFolder(const QString& path)
{
    QString folder = cleanPath(path);
    // A folder that does not exist is replaced by its nearest existing ancestor; at the root,
    // where going up gives the same path, the loop stops.
    while (!QFileInfo(folder).isDir()) {
        const QString up = cleanPath(folder + QStringLiteral("/.."));
        if (up == folder)
            break;
        folder = up;
    }

    // The place the folder lies in: the deepest one that holds it.
    int place = -1;
    // The deepest place wins: for a folder under home, both "/" and home hold it, and home, the
    // longer path, is chosen.
    for (int i = 0; i < placeBox->count(); ++i) {
        const QString p = placeBox->itemData(i).toString();
        if (isUnder(folder, p) &&
            (place < 0 || p.size() > placeBox->itemData(place).toString().size()))
            place = i;
    }
    // A folder under no listed place becomes a place of its own.
    if (place < 0) {
        placeBox->addItem(QDir::toNativeSeparators(folder), folder);
        place = placeBox->count() - 1;
    }

    // Silences the tree's currentItemChanged handler while the tree is changed below.
    m_settingFolder = true;
    placeBox->setCurrentIndex(place);
    const QString root = placeBox->itemData(place).toString();
    QTreeWidgetItem* item =
        folderTree->topLevelItemCount() > 0 ? folderTree->topLevelItem(0) : nullptr;
    // The tree is kept when its top item is already this place, so folders opened before stay
    // filled; otherwise it is rebuilt with the place as its only top item.
    if (!item || item->data(0, PathRole).toString() != root) {
        folderTree->clear();
        item = addFolderItem(nullptr, root, QDir::toNativeSeparators(root));
    }
    // Down the tree to the folder, opening each folder on the way.
    const QStringList parts = folder.mid(root.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        fillChildren(item);
        item->setExpanded(true);
        const QString childPath =
            cleanPath(QDir(item->data(0, PathRole).toString()).filePath(part));
        QTreeWidgetItem* child = nullptr;
        for (int i = 0; i < item->childCount(); ++i) {
            // Children are matched by their cleaned full path, built the same way fillChildren
            // stores it.
            if (item->child(i)->data(0, PathRole).toString() == childPath) {
                child = item->child(i);
                break;
            }
        }
        // A hidden folder is not listed, but one asked for by name is shown.
        if (!child)
            child = addFolderItem(item, childPath, part);
        item = child;
    }
    // The folder open, so that its sub-folders are a click away.
    fillChildren(item);
    item->setExpanded(true);
    folderTree->setCurrentItem(item);
    folderTree->scrollToItem(item);
    // Cleared only after the current item is set; the folder and the file list are then set here
    // directly.
    m_settingFolder = false;
    m_folder = folder;
    fillFiles();
}

void ReportFileDialog::fillFiles()
{
    fileList->clear();
    const QDir dir(m_folder);
    // Only files matching *.fr3 are listed, never folders.
    QStringList names = dir.entryList({QStringLiteral("*.fr3")}, QDir::Files);
    // As a person counts: label templates 1, 2, ... 10, not 1, 10, 2.
    QCollator order(QLocale(QLocale::Turkish, QLocale::Turkey));
    // Numeric mode compares runs of digits as numbers; the Turkish locale orders the letters, with
    // case ignored.
    order.setNumericMode(true);
    order.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(), order);
    fileList->addItems(names);
    // The first file is selected so the buttons have something to act on; with no files nothing is
    // selected and selectedFile is empty.
    if (!names.isEmpty())
        fileList->setCurrentRow(0);
}

QStringList ReportFileDialog::files() const
{
    QStringList out;
    // File names in the order shown, without their folder.
    for (int i = 0; i < fileList->count(); ++i)
        out << fileList->item(i)->text();
    return out;
}

QString ReportFileDialog::selectedFile() const
{
    const QListWidgetItem* item = fileList->currentItem();
    if (!item)
        return {};
    // The full path in the current folder, or empty when nothing is selected.
    return QDir(m_folder).filePath(item->text());
}

bool ReportFileDialog::selectFile(const QString& fileName)
{
    // Names must match exactly; a false result leaves the selection unchanged.
    const QList<QListWidgetItem*> found = fileList->findItems(fileName, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    fileList->setCurrentItem(found.first());
    return true;
}

void ReportFileDialog::bindLabelQueue()
{
    // The queue is read again first, which also writes an edit still open
    // in the label window's grid.
    data::ShopData& shop = data::shop();
    db::Dataset& queue = shop.labelQueue;
    queue.transaction().start(); // nothing happens when it runs already
    // An open queue is refreshed, a closed one opened.
    if (queue.isActive())
        queue.refresh();
    else
        queue.open();
    // The settings dataset is opened only if it is not active already, inside its own transaction.
    shop.settings.transaction().start();
    if (!shop.settings.isActive())
        shop.settings.open();
    data::ReportCenter& center = data::reports();
    // The queue and the settings are made known to the report engine under the names "Fr_FU" and
    // "Fr_FT".
    center.bind(QStringLiteral("Fr_FU"), queue);
    center.bind(QStringLiteral("Fr_FT"), shop.settings);
}

void ReportFileDialog::bindForRun()
{
    // Binding happens only in Labels mode, and only when a binder is set.
    if (m_mode == Mode::Labels && m_binder)
        m_binder();
}

void ReportFileDialog::design()
{
    QString path = selectedFile();
    if (path.isEmpty()) {
        // Nothing to open here: a new definition in this folder, under a
        // name the person gives.
        path = ui::Prompts::saveFileName(this, QStringLiteral("Yeni Rapor Tasarımı"), m_folder,
                                         {QStringLiteral("Rapor Tasarımı (*.fr3)")},
                                         QStringLiteral("fr3"));
        // Cancelling the prompt does nothing.
        if (path.isEmpty())
            return;
    }
    // Bound before the designer opens, so it works on the current queue and settings.
    bindForRun();
    report_ui::ReportRunner::showDesigner(this, data::reports().engine, path);
    // A new definition saved in the designer shows in the list.
    const QString name = QFileInfo(path).fileName();
    // The list is refilled only when the file lies in the folder shown; then that file is selected
    // by name.
    if (cleanPath(QFileInfo(path).absolutePath()) == m_folder) {
        fillFiles();
        selectFile(name);
    }
}

void ReportFileDialog::preview()
{
    // The preview gets the same label binding as the designer.
    bindForRun();
    // With no definition selected the engine is emptied and the preview
    // shows an empty report.
    report_ui::ReportRunner::showReport(this, data::reports(), selectedFile());
}

} // namespace reports
