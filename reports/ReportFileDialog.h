#pragma once

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace reports {

// "Çıktı Tasarla": any report definition (*.fr3) on disk, picked through a
// list of places (the file-system roots and the user's home), a folder tree
// and the folder's definition files, opened in the designer
// (" &Tasarla") or previewed for printing ("&Yazdır").
//
// Two modes, chosen by the opener:
//   Reports  from the ribbon's "Tanımlar" menu; starts in the report
//            folder; binds nothing, so a definition sees the data of the
//            last report run (or none).
//   Labels   from the label window; starts in the label folder, and before
//            every design or preview the binder runs: by default it reads
//            the label queue again and binds "Fr_FU" (the queue) and
//            "Fr_FT" (the settings row); the label window may hand its own.
//
// A folder without definitions (or one that cannot be read) shows an empty
// list: "&Yazdır" then previews an empty report and " &Tasarla" asks for
// the name of a new definition in that folder.
class ReportFileDialog : public QDialog
{
    Q_OBJECT
public:
    enum class Mode
    {
        Reports,
        Labels
    };
    using Binder = std::function<void()>;

    // An empty start folder means the mode's own: Rapor for reports,
    // Rapor/Barkod for labels. A folder that does not exist starts at the
    // nearest one above it that does.
    explicit ReportFileDialog(Mode mode, const QString& startFolder = {},
                              QWidget* parent = nullptr);

    // The ribbon's factory (Reports mode).
    static QWidget* create(QWidget* parent);

    Mode mode() const { return m_mode; }
    static QString defaultFolder(Mode mode);

    // Replaces what runs before each design or preview in Labels mode.
    void setBinder(Binder binder) { m_binder = std::move(binder); }
    // The default binder of Labels mode.
    static void bindLabelQueue();

    // The folder shown; the place list and the tree follow it.
    QString folder() const { return m_folder; }
    void setFolder(const QString& path);
    // The file names the list shows, as it shows them.
    QStringList files() const;
    // Full path of the selected definition, empty when none is.
    QString selectedFile() const;
    bool selectFile(const QString& fileName);

    void design();  // " &Tasarla"
    void preview(); // "&Yazdır"

    QLabel* noteLabel;
    QComboBox* placeBox;
    QTreeWidget* folderTree;
    QListWidget* fileList;
    QPushButton* designButton;
    QPushButton* printButton;
    QPushButton* closeButton;

private:
    void buildUi();
    void fillPlaces();
    void showPlace(int index);
    QTreeWidgetItem* addFolderItem(QTreeWidgetItem* parent, const QString& path,
                                   const QString& caption);
    void fillChildren(QTreeWidgetItem* item);
    void fillFiles();
    void bindForRun();

    Mode m_mode;
    QString m_folder;
    Binder m_binder;
    bool m_settingFolder = false;
};

} // namespace reports
