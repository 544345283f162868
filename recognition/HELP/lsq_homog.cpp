// Least-squares homography: eight unknowns solved by singular value decomposition.
#include "HELP/lsq_homog.h"

#include <cstdio>

#include <opencv2/core.hpp>

// Fixes h33 at 1 and writes each pair as two linear equations in the other eight entries, u·(h6x +
// h7y + 1) = h0x + h1y + h2 and likewise for v, with the u rows first and the v rows after them;
// cv::solve with SVD gives the least-squares solution, whose eight values fill the matrix row by
// row.
cv::Mat lsq_homog(const cv::Point2d* source, const cv::Point2d* destination, int n)
{
    if (n < 4) {
        std::fprintf(stderr, "Warning: too few points in lsq_homog(), %s line %d\n", __FILE__, __LINE__);
        return {};
    }
    cv::Mat a = cv::Mat::zeros(2 * n, 8, CV_64F);
    cv::Mat b(2 * n, 1, CV_64F);
    for (int i = 0; i < n; ++i) {
        const double x = source[i].x, y = source[i].y;
        const double u = destination[i].x, v = destination[i].y;
        double* rowU = a.ptr<double>(i);
        rowU[0] = x;
        rowU[1] = y;
        rowU[2] = 1;
        rowU[6] = -x * u;
        rowU[7] = -y * u;
        b.at<double>(i) = u;
        double* rowV = a.ptr<double>(n + i);
        rowV[3] = x;
        rowV[4] = y;
        rowV[5] = 1;
        rowV[6] = -x * v;
        rowV[7] = -y * v;
        b.at<double>(n + i) = v;
    }
    cv::Mat h;
    cv::solve(a, b, h, cv::DECOMP_SVD);
    cv::Mat homography(3, 3, CV_64F);
    for (int k = 0; k < 8; ++k)
        homography.at<double>(k / 3, k % 3) = h.at<double>(k);
    homography.at<double>(2, 2) = 1;
    return homography;
}
