// The grade the essay window tests open on: 初一 with three students in result.csv, pictures of two.
#pragma once

#include "Gbk.h"
#include "MessageBox.h"
#include "QMKApp.h"
#include "ScopedWorkDir.h"
#include "Settings.h"
#include "WindowDriver.h"

#include <QLabel>

#include <opencv2/imgcodecs.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

inline const std::filesystem::path kEssayResultFile = "data/初一/result_zgt.csv";

inline QString Label(const QWidget& window, int id)
{
    return Child<QLabel>(window, id)->text();
}

// Grade 初一 with three students in result.csv; the pictures of 1001 and 1002, none for 1003.
class EssayWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        qmk::WriteIniString("qmk.ini", "LastTime", "grade", "初一");
        qmk::WriteIniString("qmk.ini", "GradeStudentInfoIn", "1", "初二");
        qmk::WriteIniString("qmk.ini", "GradeStudentInfoIn", "2", "初一");
        dir.write("data/初一/result.csv", qmk::ToGbk("考号,姓名,班级,总分,第1题,\r\n"
                                                     "1001,张三,1,10.0,A,\r\n"
                                                     "1002,李四,2,5.0,【C】,\r\n"
                                                     "1003,王五,1,4.0,A,\r\n"));
        std::filesystem::create_directories("data/初一/bmps");
        for (const char* number : {"1001", "1002"})
            WritePicture(number);
    }

    // data/初一/bmps/<number>_zgt.bmp
    static void WritePicture(const std::string& number)
    {
        cv::imwrite("data/初一/bmps/" + number + "_zgt.bmp", Picture());
    }

    // 40 x 30 black with a white block at the top left, so a turn shows where the block went.
    static cv::Mat Picture()
    {
        cv::Mat picture(30, 40, CV_8UC1, cv::Scalar(0));
        picture(cv::Rect(0, 0, 10, 10)).setTo(255);
        return picture;
    }

    ScopedWorkDir dir;
    CQMKApp app;
    qmk::ScopedMessageRecorder messages;
};
