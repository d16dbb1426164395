#pragma once
// A fresh in-memory settings store and a clock standing at a chosen UTC
// moment, installed for one test; lessons built from plain exam names.

#include "platform/engine/util/Clock.h"
#include "platform/storage/SettingsStore.h"
#include "progress/DailyGoalTracker.h"
#include "progress/LessonInfo.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

class ProgressTest : public ::testing::Test
{
protected:
    void SetUp() override { _previous = SettingsStore::Install(SettingsStore::InMemory()); }
    void TearDown() override
    {
        SettingsStore::Install(std::move(_previous));
        LessonInfo::CurrentLesson = nullptr;
    }

    SettingsStore& store() { return SettingsStore::Current(); }

    /// 2026-03-01 is a Sunday.
    static DateTime Day(int year, int month, int day, int hour = 12)
    {
        return *DateTime::FromCivil(year, month, day, hour);
    }

    /// A lesson whose exams have these names (10 questions each), not yet loaded.
    static std::unique_ptr<LessonInfo> MakeLesson(std::initializer_list<const char*> examNames)
    {
        auto lesson = std::make_unique<LessonInfo>();
        lesson->uniqueId = "lesson-1";
        for (const char* name : examNames)
        {
            auto exam = std::make_shared<ExamInfo>();
            exam->name = name;
            lesson->exams.push_back(exam);
        }
        return lesson;
    }

    FixedClock clock{Day(2026, 3, 2, 9)};
    ScopedClock installedClock{clock};

private:
    std::unique_ptr<SettingsStore> _previous;
};
