#pragma once
// A shown window in a fresh program folder for the command-file tests, with
// the log lines a step wrote and files made in a temporary folder.
#include "config/keys_fixture.h"
#include "core/frame/snapshot_form.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>

class ConfigFilesTest : public KeysTest {
protected:
    void SetUp() override
    {
        KeysTest::SetUp();
        MarkLog();
    }

    void TearDown() override { form.reset(); }

    // The log lines written since the mark, oldest first.
    void MarkLog() { logMark = form->HistoryMemo->Lines().Count(); }
    QStringList NewLogLines() const
    {
        TStrings& lines = form->HistoryMemo->Lines();
        QStringList added;
        for (int i = lines.Count() - logMark - 1; i >= 0; --i)
            added.append(lines[i]);
        return added;
    }

    // The new log lines as one text, for readable comparisons.
    std::string NewLog() const { return Joined(NewLogLines()); }
    std::string LastLogLine() const { return NewLogLines().isEmpty() ? std::string() : NewLogLines().last().toStdString(); }
    static std::string Joined(const QStringList& lines) { return lines.join('\n').toStdString(); }

    // What the window's controls show, without the log.
    QStringList Settings() const
    {
        QStringList lines = FormSnapshot(*form);
        lines.removeIf([](const QString& l) { return l.startsWith("HistoryMemo.") || l.startsWith("StatusBar."); });
        return lines;
    }

    // A file of the temporary folder holding bytes.
    QString MakeFile(const QString& name, const QByteArray& bytes) const
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        f.write(bytes);
        return path;
    }

    QString Text(const char* name) const { return ControlText(*form, name); }

    QTemporaryDir dir;
    int logMark = 0;
};
