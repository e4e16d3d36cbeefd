# Headers that nearly every unit of the program, its tests and its
# benchmarks include: parsed once per target instead of once per unit.
set(VARNEL_PROGRAM_PCH
  <QAction> <QApplication> <QCheckBox> <QDir> <QFile> <QFileInfo> <QFontMetrics>
  <QKeyEvent> <QLabel> <QLineEdit> <QList> <QMenu> <QMenuBar> <QPainter>
  <QPointer> <QPushButton> <QString> <QStringList> <QToolButton> <QWidget>
  <algorithm> <functional> <memory> <string> <vector>)
set(VARNEL_TEST_PCH ${VARNEL_PROGRAM_PCH} <QTemporaryDir> <QTest> <gtest/gtest.h> <gmock/gmock.h>)
