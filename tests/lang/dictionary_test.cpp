/*
 * Runs TranslateText over hand-picked pairs, over texts that have no pair and over the whole list
 * from DictionaryPairs, then from several threads at once. The second argument picks the target: 1
 * is English, 0 is Russian, and -1 means no choice. The tests share only the constant table
 * kSamples, so they do not depend on their order.
 */
#include "lang/dictionary.h"

#include <gtest/gtest.h>

#include <QSet>
#include <atomic>
#include <thread>
#include <vector>

namespace {

struct Pair {
    QString russian;
    QString english;
};

// Pairs chosen for what makes them hard: quotes, line breaks, blanks at the
// ends, one-character texts, record kinds with numbers.
const Pair kSamples[] = {
    {"Контроль", "Control"},
    {"Модем 2", "Second modem"},
    {" 1 Аналоговые данные", " 1 Analog records"},
    {"Версия прошивки на сервере: ", "Firmware version at server: "},
    {".", "\"."},
    {"Спутниковая система \"Гонец\"", "\"Gonets\" satellite system"},
    {"61 Запись давления в шинах", "61 Tyre pressure"},
    {"Развернуть лог", "Expand log"},
    {"Недоступно", "Not avaiable"},
    {"Ошибка!\r\n", "Error!\r\n"},
    {"Если в приборе не установлена защита, его настройки сможет изменить кто угодно.\nВы точно хотите "
     "отключить автоматическую установку защиты?",
     "If the device is not protected, its configuration can be changed by anyone.\r\nAre you sure you want to "
     "disable the automatic installation of security?"},
};

TEST(Dictionary, TranslatesBothWaysAndLeavesTheChosenLanguageAlone)
{
    for (const Pair& p : kSamples) {
        SCOPED_TRACE(p.russian.toStdString());
        EXPECT_EQ(TranslateText(p.russian, 1), p.english);
        EXPECT_EQ(TranslateText(p.english, 0), p.russian);
        // A text already in the wanted language must come back as it is: asking for Russian with
        // "Контроль" must not flip it to "Control".
        EXPECT_EQ(TranslateText(p.russian, 0), p.russian);
        EXPECT_EQ(TranslateText(p.english, 1), p.english);
        // Neither language chosen: Russian texts go into English.
        EXPECT_EQ(TranslateText(p.russian, -1), p.english);
        EXPECT_EQ(TranslateText(p.english, -1), p.english);
    }
}

TEST(Dictionary, TextsWithoutAPairComeBackUnchanged)
{
    // Most of these are near misses of real pairs, so a lookup that trimmed, folded case or
    // normalised line breaks would fail here. The last one differs from the Russian sample only by
    // \r\n where the pair has \n.
    const QString texts[] = {
        "",
        "ZD.Paramix",
        "Bluetooth",
        "Язык/Language",
        "63 Eco Driving",
        "1250",
        "control",                 // case counts
        "Контроль ",               // a blank at the end counts
        "1 Аналоговые данные",     // the leading blank belongs to the pair
        "Error!\n",                // line breaks count
        "Если в приборе не установлена защита, его настройки сможет изменить кто угодно.\r\nВы точно хотите "
        "отключить автоматическую установку защиты?",
    };
    for (const QString& t : texts)
        for (int language : {-1, 0, 1})
            EXPECT_EQ(TranslateText(t, language), t) << t.toStdString() << " language " << language;
}

TEST(Dictionary, EveryPairTranslatesBothWaysAndNoTextIsAmbiguous)
{
    const auto pairs = DictionaryPairs();
    // The count is pinned, so adding or removing a pair means changing this number too.
    EXPECT_EQ(pairs.size(), 189u);
    // One set takes both languages, so a text found in two pairs fails even when it is Russian in
    // one and English in the other; such a text would have two possible answers.
    QSet<QString> seen;
    for (const TranslationPair& p : pairs) {
        const QString ru = QString::fromUtf16(p.russian);
        const QString en = QString::fromUtf16(p.english);
        EXPECT_FALSE(ru.isEmpty());
        EXPECT_FALSE(en.isEmpty());
        EXPECT_FALSE(seen.contains(ru)) << ru.toStdString();
        EXPECT_FALSE(seen.contains(en)) << en.toStdString();
        seen << ru << en;
        EXPECT_EQ(TranslateText(ru, 1), en);
        EXPECT_EQ(TranslateText(en, 0), ru);
    }
}

// Worker threads translate while the user-interface thread switches the
// language: each answer is one of the pair's two texts, never anything else.
TEST(Dictionary, LookupsFromSeveralThreadsWhileTheLanguageChanges)
{
    std::atomic<int> language{0};
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::atomic<int> lookups{0};
    std::vector<std::thread> workers;
    // Workers 0 and 2 look up Russian texts and worker 1 an English one, each from its own pair. t
    // is captured by value because the loop goes on changing it.
    for (int t = 0; t < 3; ++t) {
        workers.emplace_back([&, t] {
            const Pair& p = kSamples[t % std::size(kSamples)];
            while (!stop.load()) {
                const QString r = TranslateText(t % 2 ? p.english : p.russian, language.load());
                // The language may change right after it was loaded, so both texts of the pair
                // count as right. Misses are only counted here and asserted on the test's own
                // thread.
                if (r != p.russian && r != p.english)
                    ++wrong;
                ++lookups;
            }
        });
    }
    // 2000 switches alone could be over before a worker has started, so the loop also waits for
    // 3000 lookups.
    for (int i = 0; i < 2000 || lookups.load() < 3000; ++i)
        language.store(i % 3 - 1);  // -1, 0, 1
    // Must come before the joins: the workers loop until they see it, and join would never return.
    stop = true;
    for (std::thread& w : workers)
        w.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
