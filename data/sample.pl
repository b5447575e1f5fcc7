#!/usr/bin/perl
# Perl の色分けの見本
use strict;
use warnings;

my $count = 0;
my @names = qw(太郎 花子 一郎);
my %age = (taro => 20, hanako => 22);
my $ref = \@names;

foreach my $name (@names) {
    next if $name =~ /^一/;
    $count += $age{$name} || 0;
    print "名前: $name\n";
}

(my $copy = 'single $quoted') =~ s{quoted}{replaced}g;
$copy =~ tr/a-z/A-Z/;
my $files = `ls -l`;
my $sum = &total(1, 2.5, 0x1F) / 2;

print <<"HTML";
<html>
<body bgcolor="#FFFFFF">
<p class='note'>ヒアドキュメントの中の &amp; HTML</p>
</body>
</html>
HTML

sub total {
    my $s = 0;
    $s += $_ for @_;
    return $s;
}

=pod

POD の文書は注釈の色で表示されます。

=cut

__END__
ここから後はデータです。
