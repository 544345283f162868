#!/usr/bin/env python3
"""Writes the help pages delivered/htmls/*.mht: GBK HTML in MIME multipart/related with embedded PNG pictures.

The pages are plain HTML that a simple rich-text view renders; the pictures are drawn here, so the
script needs nothing beyond the Python standard library. Run it from anywhere; it rewrites the pages.
"""
import base64
import pathlib
import struct
import zlib

OUT = pathlib.Path(__file__).resolve().parent.parent / "delivered" / "htmls"
BOUNDARY = "----=_QMK_Help_Part_000_0001"
SUPPORT = "https://tavrin.example/support"
HOME = "https://tavrin.example/"


# --- pictures -------------------------------------------------------------------------------------

def png(width, height, pixel):
    """A truecolour PNG of pixel(x, y) -> (r, g, b)."""
    rows = b"".join(b"\x00" + bytes(c for x in range(width) for c in pixel(x, y)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def banner():
    """A blue band with a row of answer bubbles, two of them filled."""
    w, h = 480, 48
    bubbles = [(40 + 36 * i, 24) for i in range(12)]
    filled = {2, 7}

    def pixel(x, y):
        for i, (cx, cy) in enumerate(bubbles):
            d = (x - cx) ** 2 + (y - cy) ** 2
            if d <= 100:
                return (20, 20, 20) if i in filled else (255, 255, 255)
            if d <= 144:
                return (255, 255, 255)
        return (30, 90, 170)
    return png(w, h, pixel)


def sheet():
    """An answer sheet as the camera should see it: whole border, dark corner mark, filled bubbles."""
    w, h = 240, 170
    filled = {(0, 1), (1, 3), (2, 0), (3, 2), (4, 1)}

    def pixel(x, y):
        if x < 4 or y < 4 or x >= w - 4 or y >= h - 4:
            return (0, 0, 0)
        if x < 28 and y < 28:
            return (0, 0, 0)
        for row in range(5):
            for col in range(4):
                cx, cy = 70 + 36 * col, 35 + 26 * row
                if abs(x - cx) <= 11 and abs(y - cy) <= 6:
                    inside = abs(x - cx) <= 9 and abs(y - cy) <= 4
                    if (row, col) in filled or not inside:
                        return (40, 40, 40)
        return (250, 250, 250)
    return png(w, h, pixel)


# --- MIME -----------------------------------------------------------------------------------------

def quoted_printable(data):
    """Quoted-printable with CR LF line ends and soft breaks before 76 characters."""
    out = []
    for line in data.split(b"\n"):
        line = line.rstrip(b"\r")
        encoded = ""
        for i, byte in enumerate(line):
            trailing_blank = byte in (9, 32) and i == len(line) - 1
            piece = chr(byte) if 33 <= byte <= 126 and byte != 61 or (byte in (9, 32) and not trailing_blank) \
                else "=%02X" % byte
            if len(encoded) + len(piece) > 75:
                out.append(encoded + "=")
                encoded = ""
            encoded += piece
        out.append(encoded)
    return "\r\n".join(out)


def base64_lines(data):
    text = base64.b64encode(data).decode("ascii")
    return "\r\n".join(text[i:i + 76] for i in range(0, len(text), 76))


def mht(name, title, body, pictures):
    subject = "=?gbk?B?" + base64.b64encode(title.encode("gbk")).decode("ascii") + "?="
    html = ("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gbk\">"
            f"<title>{title}</title></head>\n<body>\n{body}\n</body></html>\n")
    lines = [
        "From: <QMK help pages>",
        f"Subject: {subject}",
        "MIME-Version: 1.0",
        "Content-Type: multipart/related;",
        '\ttype="text/html";',
        f'\tboundary="{BOUNDARY}"',
        "",
        "This is a multi-part message in MIME format.",
        "",
        f"--{BOUNDARY}",
        "Content-Type: text/html;",
        '\tcharset="gbk"',
        "Content-Transfer-Encoding: quoted-printable",
        f"Content-Location: {name.replace('.mht', '.htm')}",
        "",
        quoted_printable(html.encode("gbk")),
    ]
    for location, content_id, data in pictures:
        lines += [f"--{BOUNDARY}", "Content-Type: image/png", "Content-Transfer-Encoding: base64",
                  f"Content-Location: {location}", f"Content-ID: <{content_id}>", "", base64_lines(data)]
    lines += [f"--{BOUNDARY}--", ""]
    (OUT / name).write_bytes("\r\n".join(lines).encode("ascii"))


# --- pages ----------------------------------------------------------------------------------------

BANNER = ("images/banner.png", "banner@qmk.help", banner())
SHEET = ("images/sheet.png", "sheet@qmk.help", sheet())
HEAD = '<p><img src="images/banner.png" width="480" height="48"></p>'


def nav(current):
    pages = [("attention.mht", "注意事项"), ("student.mht", "学生信息格式"), ("answer.mht", "Excel答案格式"),
             ("faq.mht", "常见问题"), ("contact.mht", "联系方式")]
    links = [label if page == current else f'<a href="{page}">{label}</a>' for page, label in pages]
    return "<p>" + " | ".join(links) + "</p>"


PAGES = {
    "attention.mht": ("注意事项（重要）", [BANNER, SHEET], f"""{HEAD}
<h2>注意事项（重要）</h2>
{nav("attention.mht")}
<h3>阅卷前的准备</h3>
<ol>
<li>在“软件设置”菜单的“年级科目”中建立年级和科目。</li>
<li>在“学生信息”菜单中为每个年级导入学生信息（考号、姓名、班级），格式见<a href="student.mht">学生信息格式</a>。</li>
<li>在“录入答案”菜单中录入标准答案：先选择与所用答题卡一致的题卡类型，再逐题录入，或按<a href="answer.mht">Excel答案格式</a>整体粘贴。</li>
</ol>
<h3>答题卡</h3>
<ul>
<li>请使用与所选题卡类型相同的答题卡，按原尺寸打印，不要缩放，也不要裁去四周的黑框。</li>
<li>请用2B铅笔将选项涂满涂黑；改答时请用橡皮擦干净。</li>
<li>考号区域按考号位数逐列填涂，位数在“软件设置”菜单的“考号定义”中修改。</li>
</ul>
<p>摄像头下的答题卡应像下图这样：四条黑边完整，左上角的黑色定位块清楚可见。</p>
<p><img src="cid:sheet@qmk.help" width="240" height="170"></p>
<h3>摄像头阅卷</h3>
<ul>
<li>光线均匀，避免反光和阴影；答题卡平放在深色背景上。</li>
<li>答题卡的四条边都要出现在画面里，画面中不要出现第二张答题卡。</li>
<li>阅卷中途意外退出时，可在摄像头阅卷窗口点击“打开备份”，选择interrupt.bak继续阅卷。</li>
</ul>
<h3>图片文件夹阅卷</h3>
<ul>
<li>扫描或拍照得到的图片放在同一个文件夹中，每张图片一张答题卡。</li>
<li>扫描时请选择灰度或彩色，分辨率150至300 dpi即可。</li>
</ul>
<h3>数据保存</h3>
<p>所有数据都保存在程序的工作目录中：设置文件qmk.ini、学生信息StudentInfo、阅卷结果data。请定期备份整个工作目录。</p>
"""),
    "student.mht": ("学生信息格式", [BANNER], f"""{HEAD}
<h2>学生信息格式</h2>
{nav("student.mht")}
<p>每个年级一份学生信息表，共三列，第一行为标题行：</p>
<table border="1" cellpadding="4" cellspacing="0">
<tr><th>考号</th><th>姓名</th><th>班级</th></tr>
<tr><td>0101</td><td>张明</td><td>1</td></tr>
<tr><td>0102</td><td>李华</td><td>1</td></tr>
<tr><td>0201</td><td>王芳</td><td>2</td></tr>
</table>
<h3>Excel文件</h3>
<p>学生信息放在第一个工作表的A、B、C三列，第一行为标题行。考号请设置为文本格式，以免开头的0被去掉。</p>
<h3>CSV文件</h3>
<p>用逗号分隔的文本文件，每行一名学生，例如：</p>
<pre>考号,姓名,班级
0101,张明,1
0102,李华,1</pre>
<h3>文本格式导入</h3>
<p>在“文本格式导入”窗口中直接输入或粘贴，列之间用制表符（从Excel复制时自动产生）、逗号或空格隔开，第一行同样为标题行。</p>
<p>班级一列只取开头的数字，例如“3班”记为3。</p>
"""),
    "answer.mht": ("Excel答案格式", [BANNER], f"""{HEAD}
<h2>Excel答案格式</h2>
{nav("answer.mht")}
<p>每行一道题，按题号顺序排列，共四列或六列：</p>
<table border="1" cellpadding="4" cellspacing="0">
<tr><th>题号</th><th>单/多选</th><th>答案</th><th>分值</th><th>多选判断</th><th>漏选得分</th></tr>
<tr><td>1</td><td>S</td><td>A</td><td>1.0</td><td></td><td></td></tr>
<tr><td>2</td><td>M</td><td>BCD</td><td>2.0</td><td>SC</td><td>0.0</td></tr>
<tr><td>3</td><td>M</td><td>ACD</td><td>2.0</td><td>MA</td><td>1.0</td></tr>
</table>
<ul>
<li>S表示单选题，M表示多选题。</li>
<li>多选判断：SC为严格判断，必须与答案完全相同才得分；MA为允许漏选，少选且没有选错时得“漏选得分”。</li>
<li>单选题只需前四列。</li>
</ul>
<h3>如何从Excel复制答案</h3>
<ol>
<li>在Excel中按上表排好答案（不要复制标题行）。</li>
<li>选中全部答案单元格，按Ctrl+C复制。</li>
<li>在“录入文本格式答案”窗口中选择“制表符号（Excel）”，把光标放入编辑框，按Ctrl+V粘贴。</li>
<li>检查无误后点击“完成”。</li>
</ol>
<p>也可以直接输入，列之间用逗号或空格隔开；在编辑框中按Ctrl+Enter换行。</p>
"""),
    "faq.mht": ("常见问题", [BANNER], f"""{HEAD}
<h2>常见问题</h2>
{nav("faq.mht")}
<ul>
<li><a href="#q1">摄像头阅卷时一直找不到答题卡</a></li>
<li><a href="#q2">考号识别错误或提示考号冲突</a></li>
<li><a href="#q3">听不到语音播报</a></li>
<li><a href="#q4">阅卷中途程序被关闭</a></li>
<li><a href="#q5">高级设置中的数值怎么调</a></li>
</ul>
<h3><a name="q1"></a>摄像头阅卷时一直找不到答题卡</h3>
<p>请检查光线是否均匀、答题卡四边是否都在画面中、背景是否与答题卡有明显反差。答题卡边缘被手指挡住时也无法识别。</p>
<h3><a name="q2"></a>考号识别错误或提示考号冲突</h3>
<p>先确认“考号定义”中的位数与答题卡上的考号位数一致，再确认学生信息表中有该考号。同一考号重复出现时程序会询问如何处理。</p>
<h3><a name="q3"></a>听不到语音播报</h3>
<p>在“帮助”菜单中打开“语音环境测试”，分别点击“中文测试”和“英文测试”。都没有声音时请检查音箱或耳机和系统音量；只有英文有声音时请安装中文语音数据。</p>
<h3><a name="q4"></a>阅卷中途程序被关闭</h3>
<p>程序每阅若干张答题卡自动写一次备份文件interrupt.bak。重新打开摄像头阅卷窗口，点击“打开备份”即可接着阅卷。备份间隔在“软件设置”菜单的“自动备份”中修改。</p>
<h3><a name="q5"></a>高级设置中的数值怎么调</h3>
<p>一般不需要修改。拍摄的图片四周有黑边时可打开“黑边裁剪”；答题卡较小或较远时可适当减小边缘比例。修改前请记下原来的数值，以便恢复。</p>
"""),
    "contact.mht": ("联系方式", [BANNER], f"""{HEAD}
<h2>联系方式</h2>
{nav("contact.mht")}
<p>使用中遇到问题，或对软件有任何建议，欢迎与我们联系。</p>
<table border="1" cellpadding="4" cellspacing="0">
<tr><td>技术支持</td><td>{SUPPORT}</td></tr>
<tr><td>官方网站</td><td>{HOME}</td></tr>
<tr><td>电子邮件</td><td>support@tavrin.example</td></tr>
</table>
<p>联系时请说明软件版本号（“帮助”菜单中的“关于 QMK”）和所用的题卡类型；如有可能，请附上识别不出的答题卡图片。</p>
"""),
}


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for name, (title, pictures, body) in PAGES.items():
        mht(name, title, body, pictures)


if __name__ == "__main__":
    main()
