Time


names.txt
1990
0.5
-1
0
0
-1
-1
0
0
1
-1
-1
-1
-1
-1
-1
-1
1
0
1
3
0
COL#3=subs.txt
ROW#2=subs.txt

