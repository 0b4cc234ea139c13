#pragma once

#include <QGroupBox>

class Preferences;
class QCheckBox;
class QComboBox;
class QLabel;

// The "Loudness" section: "Normalize loudness" to one of the offered targets (off by default),
// whether each album keeps its relative levels, and, for a lossless format, that normalised
// outputs are not bit-identical to their sources.
class NormalizationPicker : public QGroupBox
{
    Q_OBJECT
public:
    explicit NormalizationPicker(Preferences &preferences, QWidget *parent = nullptr);

private:
    void refresh();

    Preferences &m_preferences;
    QComboBox *m_target = nullptr;
    QCheckBox *m_albums = nullptr;
    QLabel *m_note = nullptr;
};
