#pragma once
// The tab-separated tables of the page tests (inventories, expected texts):
// one row per line after the header line.
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

inline QList<QStringList> ReadTable(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    QList<QStringList> rows;
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (int i = 1; i < lines.size(); ++i)
        if (!lines[i].isEmpty())
            rows << QString::fromUtf8(lines[i]).split(QLatin1Char('\t'));
    return rows;
}
