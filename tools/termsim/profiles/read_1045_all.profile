# Golden read transcript terminal: HEXL-10.45, hardware word E0004C5F.
serial=1234567
version=HEXL-10.45;
hardware=E0004C5F
protection=0
lockmask=00000000
zqc=read_full.zqc
