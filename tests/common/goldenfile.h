#pragma once
// A golden file of snapshot lines: compared with the lines a test made, or
// rewritten from them when ZD_UPDATE_GOLDEN=1 (a changed file is reviewed
// before it is committed).
#include "core/frame/snapshot_form.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

inline void ExpectGoldenFile(const QString& path, const QStringList& lines)
{
    if (qEnvironmentVariableIntValue("ZD_UPDATE_GOLDEN") == 1) {
        QDir().mkpath(QFileInfo(path).path());
        QString error;
        ASSERT_TRUE(WriteSnapshotFile(path, lines, &error)) << error.toStdString();
        return;
    }
    QString error;
    const std::optional<QStringList> golden = ReadSnapshotFile(path, &error);
    ASSERT_TRUE(golden) << error.toStdString();
    EXPECT_TRUE(*golden == lines) << path.toStdString() << ":\n" << SnapshotDiff(*golden, lines).toStdString();
}
