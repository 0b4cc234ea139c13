#pragma once

#include "model/AppModel.h"
#include "settings/OutputFormat.h"

#include <QGroupBox>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// The "Output names" section: a preset or a custom name pattern, the switch for characters
// other systems cannot store, and an example of the name made from a listed file's real tags.
// A pattern is stored once it is one; while the text is none, the example says what is wrong.
class NamePatternPicker : public QGroupBox
{
    Q_OBJECT
public:
    using ExampleSource = std::function<AppModel::Item()>;

    explicit NamePatternPicker(AppModel &model, QWidget *parent = nullptr);

    // Which file the example is made from; by default the first of the list.
    void setExampleSource(ExampleSource source);

    // "Example: Artist/Album/01 Title.mp3" for `item` (null: no file listed yet), or why the
    // pattern is none.
    static QString example(const QString &pattern, const ConversionItem *item, OutputFormat format, bool replaceUnsafe);

    // Shows the example anew.
    void refreshExample();

protected:
    // The selection in the main window may have changed while this window was in the back.
    void changeEvent(QEvent *event) override;

private:
    void refreshPreferences();
    void patternEdited(const QString &text);

    AppModel &m_model;
    ExampleSource m_source;
    QComboBox *m_presets = nullptr;
    QLineEdit *m_pattern = nullptr;
    QLabel *m_example = nullptr;
    QCheckBox *m_replaceUnsafe = nullptr;
};
